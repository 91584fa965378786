// SPDX-License-Identifier: GPL-3.0-or-later
// UTF-8: the program's texts, the trace and the transcript are UTF-8, and a
// text's width counts its letters (code points), not its bytes. A byte that
// does not start a well-formed sequence counts as one letter of its own.
#pragma once

#include <cstddef>
#include <string_view>

namespace qm::utf8 {

// The code point at s[i], and i moved past it; a malformed byte gives
// kInvalid and moves i by one.
inline constexpr char32_t kInvalid = 0xFFFD;
constexpr char32_t Next(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  int n = 0;
  char32_t cp = 0;
  if (b < 0x80) {
    ++i;
    return b;
  }
  if (b >= 0xC2 && b <= 0xDF) { n = 1; cp = b & 0x1F; }
  else if (b >= 0xE0 && b <= 0xEF) { n = 2; cp = b & 0x0F; }
  else if (b >= 0xF0 && b <= 0xF4) { n = 3; cp = b & 0x07; }
  else { ++i; return kInvalid; }
  if (i + static_cast<std::size_t>(n) >= s.size()) {  // cut short by the end
    ++i;
    return kInvalid;
  }
  for (int k = 1; k <= n; ++k) {
    const unsigned char c = byte(i + static_cast<std::size_t>(k));
    if ((c & 0xC0) != 0x80) { ++i; return kInvalid; }
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are malformed.
  if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
      (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kInvalid;
  }
  i += static_cast<std::size_t>(n) + 1;
  return cp;
}

// The number of letters in s.
constexpr int Length(std::string_view s) {
  int n = 0;
  for (std::size_t i = 0; i < s.size(); ++n) Next(s, i);
  return n;
}

// The byte offset of letter `letter` (0-based) in s, or s.size() past its end.
constexpr std::size_t Offset(std::string_view s, int letter) {
  std::size_t i = 0;
  for (int n = 0; n < letter && i < s.size(); ++n) Next(s, i);
  return i;
}

// Letter `letter` (0-based) of s, as its bytes; empty past the end.
constexpr std::string_view Letter(std::string_view s, int letter) {
  std::size_t i = Offset(s, letter);
  const std::size_t start = i;
  if (i < s.size()) Next(s, i);
  return s.substr(start, i - start);
}

}  // namespace qm::utf8
