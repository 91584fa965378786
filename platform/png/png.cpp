// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/png/png.h"

#include <png.h>

#include <csetjmp>
#include <new>
#include <vector>

#include "platform/output/output_file.h"

namespace qm {

namespace {

// Expands a palette frame to RGB and encodes it as a PNG in memory, with an optional step that
// passes the bytes on to write_output_file. encode_png builds one pixel buffer and a pointer per
// row, then run_encoder drives libpng, which hands the encoded bytes to append. The Encoder
// reaches the callbacks through libpng's own pointers and carries the destination vector and the
// error text. When run_encoder returns false, encode_png empties the output and reports that text.
bool fail(std::string* error, const std::string& what) {
  if (error) *error = what;
  return false;
}

// libpng's error handler must not return: it keeps the message and jumps
// back to encode_png's setjmp, past libpng's own C frames only.
struct Encoder {
  std::vector<unsigned char>* out;
  std::string message;
};

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
  static_cast<Encoder*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

void append(png_structp png, png_bytep data, png_size_t size) {
  bool full = false;
  try {
    auto* out = static_cast<Encoder*>(png_get_io_ptr(png))->out;
    out->insert(out->end(), data, data + size);
  } catch (const std::bad_alloc&) {
    full = true;  // no C++ exception may cross libpng's frames
  }
  // Raised only after the catch block has ended, because png_error jumps away and would skip the
  // release of the caught exception.
  if (full) png_error(png, "out of memory");
}

void no_flush(png_structp) {}

// The libpng calls, kept in a frame of plain values only, so that the jump
// back to setjmp skips no destructor and clobbers nothing.
bool run_encoder(Encoder& encoder, png_uint_32 width, png_uint_32 height, png_bytepp rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encoder, on_error, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  // setjmp gives 0 at first and 1 after on_error, so one branch cleans up for both a null info and
  // a later failure. png and info stay unchanged after this point, which keeps their values
  // defined after the jump.
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &encoder, append, no_flush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 9);
  png_set_rows(png, info, rows);
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool encode_png(const Frame& frame, std::vector<unsigned char>& out, std::string* error) {
  out.clear();
  if (frame.width <= 0 || frame.height <= 0 || !frame.pixels) return fail(error, "empty frame");
  const std::size_t width = static_cast<std::size_t>(frame.width);
  // Three bytes per pixel without padding: 320 by 200 takes 192000 bytes, and row 1 starts at byte
  // 960.
  std::vector<unsigned char> rgb(3 * width * static_cast<std::size_t>(frame.height));
  std::vector<png_bytep> rows(static_cast<std::size_t>(frame.height));
  for (int y = 0; y < frame.height; ++y) {
    unsigned char* p = rgb.data() + 3 * width * static_cast<std::size_t>(y);
    // The row pointers point into rgb, so it must not be resized before run_encoder returns.
    rows[static_cast<std::size_t>(y)] = p;
    for (int x = 0; x < frame.width; ++x) {
      const std::uint32_t c = frame.color_of(x, y);
      *p++ = static_cast<unsigned char>(c >> 16);
      *p++ = static_cast<unsigned char>(c >> 8);
      *p++ = static_cast<unsigned char>(c);
    }
  }
  Encoder encoder{&out, {}};
  if (!run_encoder(encoder, static_cast<png_uint_32>(frame.width), static_cast<png_uint_32>(frame.height),
                   rows.data())) {
    // append may already have stored part of a file.
    out.clear();
    return fail(error, "PNG encoding failed: " + (encoder.message.empty() ? std::string("out of memory") : encoder.message));
  }
  return true;
}

bool write_png(const std::string& path, const Frame& frame, std::string* error) {
  std::vector<unsigned char> bytes;
  return encode_png(frame, bytes, error) && write_output_file(path, bytes, error);
}

}  // namespace qm
