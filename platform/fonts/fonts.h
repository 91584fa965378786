// SPDX-License-Identifier: GPL-3.0-or-later
// Glyph data of the built-in fonts, for platform/text_render.cpp.
#pragma once

#include <cstdint>

namespace qm::fonts {

inline constexpr int kFirstChar = 32, kLastChar = 126;
inline constexpr int kGlyphCount = kLastChar - kFirstChar + 1;

// 8 x 8 bitmap: row r of character c is kBitmap8x8.rows[c - kFirstChar][r],
// bit 7 the leftmost pixel.
struct Bitmap8x8 {
  std::uint8_t rows[kGlyphCount][8];
};
extern const Bitmap8x8 kBitmap8x8;

// The Small font fitted to a 5 x 7 pixel cell (the CGA page size): row r of
// character c is kSmall5x7.rows[c - kFirstChar][r], bit 7 the leftmost pixel.
struct Small5x7 {
  std::uint8_t rows[kGlyphCount][7];
};
extern const Small5x7 kSmall5x7;

// Stroked font in Hershey units (y grows downwards; cap line about -12,
// baseline 9). Glyph g has advance[g] and the points [start[g], start[g + 1])
// of points, (x, y) pairs with x measured from the left edge of the glyph's
// advance box; a pair of kPenUp ends one stroke and begins the next.
inline constexpr std::int8_t kPenUp = -128;
struct StrokeFont {
  const std::int8_t* advance;    // kGlyphCount entries
  const std::uint16_t* start;    // kGlyphCount + 1 entries
  const std::int8_t* points;     // 2 per point
};

extern const StrokeFont kTriplexFont, kSmallFont, kSansSerifFont, kGothicFont;

// Letters beyond ASCII (platform/fonts/letters.cpp). Most are an ASCII base
// letter with an accent drawn over it (or a cedilla under it); ¿ and ¡ are
// ? and ! turned upside down; ß, ẞ, œ and Œ have glyphs of their own.
enum class Accent : std::uint8_t { Acute, Grave, Circumflex, Diaeresis, Tilde, Cedilla, Turned, Own };
struct Letter {
  char32_t code;
  char base;      // the ASCII letter it is built on (for Own: the letter whose box it takes)
  Accent accent;
};
// The letter for this code point, or nullptr when the fonts have none.
const Letter* FindLetter(char32_t code);

// The rows of a letter's glyph in the two bitmap fonts, built from its base
// glyph. An accented capital is one row shorter than its base, so that it
// stays taller than the small letters, under its accent on row 0: at 8 x 8
// sizes of 2 and more the caller leaves the accent row's last pixel row blank
// (AccentOnTop); elsewhere, where the accent would touch the letter, a blank
// row parts them and the letter reaches into the descender row.
void Bitmap8x8Rows(const Letter& l, int size, std::uint8_t rows[8]);
bool AccentOnTop(const Letter& l);
void Small5x7Rows(const Letter& l, std::uint8_t rows[7]);

}  // namespace qm::fonts
