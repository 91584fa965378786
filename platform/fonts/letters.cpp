// SPDX-License-Identifier: GPL-3.0-or-later
// The accented and other letters of German, French and Spanish in the two
// bitmap fonts, built from the ASCII glyphs (see fonts.h). The stroked fonts
// build theirs in platform/text_render.cpp from the same table.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "platform/fonts/fonts.h"

namespace qm::fonts {
namespace {

constexpr Letter kLetters[] = {
    {U'¡', '!', Accent::Turned},     {U'¿', '?', Accent::Turned},
    {U'À', 'A', Accent::Grave},      {U'Á', 'A', Accent::Acute},
    {U'Â', 'A', Accent::Circumflex}, {U'Ä', 'A', Accent::Diaeresis},
    {U'Ç', 'C', Accent::Cedilla},    {U'È', 'E', Accent::Grave},
    {U'É', 'E', Accent::Acute},      {U'Ê', 'E', Accent::Circumflex},
    {U'Ë', 'E', Accent::Diaeresis},  {U'Í', 'I', Accent::Acute},
    {U'Î', 'I', Accent::Circumflex}, {U'Ï', 'I', Accent::Diaeresis},
    {U'Ñ', 'N', Accent::Tilde},      {U'Ó', 'O', Accent::Acute},
    {U'Ô', 'O', Accent::Circumflex}, {U'Ö', 'O', Accent::Diaeresis},
    {U'Ù', 'U', Accent::Grave},      {U'Ú', 'U', Accent::Acute},
    {U'Û', 'U', Accent::Circumflex}, {U'Ü', 'U', Accent::Diaeresis},
    {U'ß', 'h', Accent::Own},        {U'à', 'a', Accent::Grave},
    {U'á', 'a', Accent::Acute},      {U'â', 'a', Accent::Circumflex},
    {U'ä', 'a', Accent::Diaeresis},  {U'ç', 'c', Accent::Cedilla},
    {U'è', 'e', Accent::Grave},      {U'é', 'e', Accent::Acute},
    {U'ê', 'e', Accent::Circumflex}, {U'ë', 'e', Accent::Diaeresis},
    {U'í', 'i', Accent::Acute},      {U'î', 'i', Accent::Circumflex},
    {U'ï', 'i', Accent::Diaeresis},  {U'ñ', 'n', Accent::Tilde},
    {U'ó', 'o', Accent::Acute},      {U'ô', 'o', Accent::Circumflex},
    {U'ö', 'o', Accent::Diaeresis},  {U'ù', 'u', Accent::Grave},
    {U'ú', 'u', Accent::Acute},      {U'û', 'u', Accent::Circumflex},
    {U'ü', 'u', Accent::Diaeresis},  {U'ÿ', 'y', Accent::Diaeresis},
    {U'Œ', 'O', Accent::Own},        {U'œ', 'o', Accent::Own},
    {U'Ÿ', 'Y', Accent::Diaeresis},  {U'ẞ', 'B', Accent::Own},
};
static_assert(std::is_sorted(std::begin(kLetters), std::end(kLetters),
                             [](const Letter& a, const Letter& b) { return a.code < b.code; }));

// The accents, as rows of pixels over the letter, '#' set. Over a small
// letter they take the two rows above it; over a capital, row 0.
struct AccentRows {
  const char* small[2];
  const char* capital;
};
constexpr int index(Accent a) { return static_cast<int>(a); }
// 8 x 8: glyphs in columns 0..6, centred on column 3.
constexpr AccentRows kAccent8[] = {
    {{"....#...", "...#...."}, "....##.."},  // acute
    {{"..#.....", "...#...."}, "..##...."},  // grave
    {{"...#....", "..#.#..."}, "..###..."},  // circumflex
    {{".#...#..", "........"}, ".#...#.."},  // diaeresis
    {{"..##.#..", ".#.##..."}, ".##.##.."},  // tilde
};
// 5 x 7: glyphs in columns 0..3.
constexpr AccentRows kAccent5[] = {
    {{"..#..", ".#..."}, "..##."},  // acute
    {{".#...", "..#.."}, "##..."},  // grave
    {{".##..", "#..#."}, ".##.."},  // circumflex
    {{"#..#.", "....."}, "#..#."},  // diaeresis
    {{".#.#.", "#.#.."}, "##.##"},  // tilde
};

// The letters with glyphs of their own, in both sizes.
struct OwnGlyph {
  char32_t code;
  const char* rows8[8];
  const char* rows5[7];
};
constexpr OwnGlyph kOwn[] = {
    {U'ß',
     {".###....", "#...#...", "#..#....", "#.###...", "#....#..", "#....#..", "#.###...", "........"},
     {".##..", "#..#.", "#.#..", "#..#.", "#..#.", "#.#..", "....."}},
    {U'ẞ',
     {"######..", "#....#..", "#...#...", "#..###..", "#.....#.", "#.....#.", "#.####..", "........"},
     {"###..", "..#..", ".#...", "#.##.", "#..#.", "#.#..", "....."}},
    {U'œ',
     {"........", "........", ".##.##..", "#..#..#.", "#..####.", "#..#....", ".##.###.", "........"},
     {".....", ".....", ".###.", "#.##.", "#.#..", ".###.", "....."}},
    {U'Œ',
     {".######.", "#..#....", "#..#....", "#..####.", "#..#....", "#..#....", ".######.", "........"},
     {".###.", "#.#..", "#.##.", "#.#..", "#.#..", ".###.", "....."}},
};

std::uint8_t bits(const char* row) {
  std::uint8_t b = 0;
  for (int c = 0; row[c] != '\0'; ++c) {
    if (row[c] == '#') b = static_cast<std::uint8_t>(b | (0x80u >> c));
  }
  return b;
}

bool capital(const Letter& l) { return l.base >= 'A' && l.base <= 'Z'; }

// Builds a letter's rows from its base glyph's `base` (n rows; the glyph's
// body in rows 0..n-2, the last row for descenders and the cedilla).
// `parted`: the caller draws a capital's accent row with a blank pixel row
// under it (AccentOnTop at larger sizes).
void compose(const Letter& l, const std::uint8_t* base, int n, const AccentRows* accents,
             const char* const* own_rows, bool parted, std::uint8_t* out) {
  std::copy(base, base + n, out);
  switch (l.accent) {
    case Accent::Own:
      for (int r = 0; r < n; ++r) out[r] = bits(own_rows[r]);
      return;
    case Accent::Turned:  // rotated half a turn within the body rows and 7 columns
      for (int r = 0; r < n - 1; ++r) {
        std::uint8_t b = 0;
        for (int c = 0; c < 8; ++c) {
          if (base[n - 2 - r] & (0x80u >> c)) {
            const int mirrored = (n == 8 ? 6 : 3) - c;
            if (mirrored >= 0) b = static_cast<std::uint8_t>(b | (0x80u >> mirrored));
          }
        }
        out[r] = b;
      }
      out[n - 1] = 0;
      return;
    case Accent::Cedilla:
      out[n - 1] = bits(n == 8 ? "..##...." : ".#...");
      return;
    default: break;
  }
  const AccentRows& a = accents[index(l.accent)];
  if (!capital(l)) {
    out[0] = bits(a.small[0]);
    out[1] = bits(a.small[1]);
    return;
  }
  // The capital's body, rows 0..n-2, one row shorter under its accent: it
  // leaves out a row the same as the next (a straight stretch of a stem),
  // else the row below the top. Only one row, so that the capital stays
  // taller than the small letters and reads as a capital.
  std::uint8_t body[8];
  const int rows = n - 1;
  std::copy(base, base + rows, body);
  int r = 1;
  for (int k = 1; k < rows - 1; ++k) {
    if (body[k] == body[k + 1]) {
      r = k;
      break;
    }
  }
  std::copy(body + r + 1, body + rows, body + r);
  // The accent on row 0 and the capital under it. Where the accent would
  // touch the capital's top (É, Ü, Ñ at one pixel a row) it would read as part
  // of the letter, or vanish into its stems: there a blank row parts them and
  // the capital reaches into the descender row.
  out[0] = bits(a.capital);
  const bool touches = (out[0] & body[0]) != 0;
  if (parted || !touches) {
    std::copy(body, body + rows - 1, out + 1);
  } else {
    out[1] = 0;
    std::copy(body, body + rows - 1, out + 2);
  }
}

const OwnGlyph* own(char32_t code) {
  for (const OwnGlyph& g : kOwn) {
    if (g.code == code) return &g;
  }
  return nullptr;
}

}  // namespace

const Letter* FindLetter(char32_t code) {
  const auto it = std::lower_bound(std::begin(kLetters), std::end(kLetters), code,
                                   [](const Letter& l, char32_t c) { return l.code < c; });
  return it != std::end(kLetters) && it->code == code ? &*it : nullptr;
}

bool AccentOnTop(const Letter& l) {
  return capital(l) && l.accent <= Accent::Tilde;
}

void Bitmap8x8Rows(const Letter& l, int size, std::uint8_t rows[8]) {
  const OwnGlyph* g = own(l.code);
  compose(l, kBitmap8x8.rows[l.base - kFirstChar], 8, kAccent8, g ? g->rows8 : nullptr, size >= 2,
          rows);
}

void Small5x7Rows(const Letter& l, std::uint8_t rows[7]) {
  const OwnGlyph* g = own(l.code);
  compose(l, kSmall5x7.rows[l.base - kFirstChar], 7, kAccent5, g ? g->rows5 : nullptr, false, rows);
}

}  // namespace qm::fonts
