// SPDX-License-Identifier: GPL-3.0-or-later
// Page writer, the module GRAPHWRF2: the text page type and the window writer.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/utf8.h"

namespace qm {

// A string of at most 56 characters (letters of UTF-8 text, not bytes);
// longer assignments are cut to 56.
class STR56 {
 public:
  static constexpr int kMax = 56;
  STR56() = default;
  STR56(std::string_view s) : s_(s.substr(0, utf8::Offset(s, kMax))), n_(utf8::Length(s_)) {}  // NOLINT: used like a Pascal string
  STR56(const char* s) : STR56(std::string_view(s)) {}  // NOLINT
  STR56(const std::string& s) : STR56(std::string_view(s)) {}  // NOLINT
  int length() const { return n_; }
  // Character i (1-based), as its UTF-8 bytes; positions beyond the length
  // read as blanks.
  std::string_view at(int i) const { return (i >= 1 && i <= n_) ? utf8::Letter(s_, i - 1) : " "; }
  const std::string& str() const { return s_; }
  bool operator==(const STR56& o) const { return s_ == o.s_; }

 private:
  std::string s_;
  int n_ = 0;
};

// The text page: lines 1 to 25.
class STRARRAYTYPE {
 public:
  static constexpr int kLines = 25;
  STR56& operator[](int line) { return lines_.at(static_cast<std::size_t>(line - 1)); }
  const STR56& operator[](int line) const { return lines_.at(static_cast<std::size_t>(line - 1)); }

 private:
  std::array<STR56, kLines> lines_{};
};

// 56 blanks: the only line the writer treats as empty.
inline constexpr std::string_view kEmptyLine = "                                                        ";
static_assert(kEmptyLine.size() == STR56::kMax);

// A line that ends in more blanks than this, on its page's measure, is
// not drawn at all.
inline constexpr int kMostTrailingBlanksDrawn = 34;

// Lines 1 to 24 := 56 blanks (line 25 untouched), as the shell and the
// double-slit pages prepare a page.
void ClearPage(STRARRAYTYPE& s);

// Draws page S in a window at (xdim, ydim) (centred when both are 0) and
// returns the window's right and bottom edges in locx, locy. With fontB 2
// (the mirror demonstration's stroked font) a leading "i" is a fifth wider.
void graphwindwrite(const STRARRAYTYPE& S, int& xdim, int& ydim, int& locx, int& locy, bool WIND,
                    bool FINAL, unsigned fontB);

// Mends for page lines that run into each other, on a page the
// writer has just drawn at (xdim, ydim), at the writer's own positions:
// SetApart draws characters `from` to the end of line m again half a pitch
// further right (a page mark or key prompt that the text runs into);
// MoveUp takes character i of line m up to column `to` of the line above
// (a full stop left alone on the next line). fontB as for graphwindwrite.
void SetApart(const STRARRAYTYPE& S, int xdim, int ydim, int m, int from, unsigned fontB);
void MoveUp(const STRARRAYTYPE& S, int xdim, int ydim, int m, int i, int to, unsigned fontB);

}  // namespace qm
