// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quoted.h"

namespace qm {

namespace {

// The length of the UTF-8 sequence at s[i] when it is a valid, printable
// character (not a C1 control, which terminals obey); 0 otherwise.
std::size_t printable_utf8(std::string_view s, std::size_t i) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
  const unsigned char c = b(0);
  std::size_t n = 0;
  char32_t cp = 0;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((b(k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(k) & 0x3F);
  }
  const bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  const bool invalid = cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF);
  const bool c1 = cp >= 0x80 && cp <= 0x9F;
  // Marks that reorder the text around them, so that a message could show
  // its words in another order than they are.
  const bool bidi = cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
                    (cp >= 0x2066 && cp <= 0x2069);
  return overlong || invalid || c1 || bidi ? 0 : n;
}

}  // namespace

std::string escaped(std::string_view text, std::size_t max_chars) {
  static constexpr char kHex[] = "0123456789abcdef";
  static constexpr std::string_view kCut = "...";
  std::string out;
  std::size_t shown = 0;  // characters in `out`
  std::size_t fits = 0;   // bytes of `out` that leave room for the cut mark
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    std::string unit;
    std::size_t bytes = 1, width = 1;
    if (c == '\\' || c == '"') {
      unit = {'\\', static_cast<char>(c)};
      width = 2;
    } else if (c >= 0x20 && c < 0x7F) {
      unit = std::string(1, static_cast<char>(c));
    } else if (const std::size_t n = c >= 0x80 ? printable_utf8(text, i) : 0; n > 0) {
      unit = std::string(text.substr(i, n));
      bytes = n;
    } else {
      unit = {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
      width = 4;
    }
    if (shown + width > max_chars) {
      out.resize(fits);
      out += kCut;
      return out;
    }
    out += unit;
    shown += width;
    if (shown + kCut.size() <= max_chars) fits = out.size();
    i += bytes;
  }
  return out;
}

}  // namespace qm
