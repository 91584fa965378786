#include "platform/png/png.h"

#include <zlib.h>

#include <vector>

#include "platform/output/output_file.h"

namespace qm {

namespace {

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
  out.push_back(static_cast<unsigned char>(v >> 24));
  out.push_back(static_cast<unsigned char>(v >> 16));
  out.push_back(static_cast<unsigned char>(v >> 8));
  out.push_back(static_cast<unsigned char>(v));
}

void chunk(std::vector<unsigned char>& out, const char type[4], const unsigned char* data, std::size_t size) {
  put32(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
  put32(out, static_cast<std::uint32_t>(crc));
}

bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

}  // namespace

// The whole file in memory: signature, IHDR, one IDAT, IEND.
bool encode_png(const Frame& frame, std::vector<unsigned char>& out, std::string* error) {
  if (frame.width <= 0 || frame.height <= 0 || !frame.pixels) return fail(error, "empty frame");
  const std::size_t row = 1 + 3 * static_cast<std::size_t>(frame.width);
  std::vector<unsigned char> raw(row * static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    unsigned char* p = raw.data() + row * static_cast<std::size_t>(y);
    *p++ = 0;  // filter: none
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t c = frame.color_of(x, y);
      *p++ = static_cast<unsigned char>(c >> 16);
      *p++ = static_cast<unsigned char>(c >> 8);
      *p++ = static_cast<unsigned char>(c);
    }
  }
  uLongf zsize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<unsigned char> z(zsize);
  if (compress2(z.data(), &zsize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
    return fail(error, "compression failed");
  }

  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(kSignature, kSignature + 8);
  std::vector<unsigned char> ihdr;
  put32(ihdr, static_cast<std::uint32_t>(frame.width));
  put32(ihdr, static_cast<std::uint32_t>(frame.height));
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, adaptive filters, no interlace
  chunk(out, "IHDR", ihdr.data(), ihdr.size());
  chunk(out, "IDAT", z.data(), zsize);
  chunk(out, "IEND", nullptr, 0);
  return true;
}

bool write_png(const std::string& path, const Frame& frame, std::string* error) {
  std::vector<unsigned char> bytes;
  return encode_png(frame, bytes, error) && write_output_file(path, bytes, error);
}

}  // namespace qm
