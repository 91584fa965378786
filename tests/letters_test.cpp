// SPDX-License-Identifier: GPL-3.0-or-later
// The letters of German, French and Spanish in every font: each is drawn,
// with its accent where it belongs, in its base letter's cell; and UTF-8
// text is measured and cut in letters, not bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/page_writer.h"
#include "platform/moments/screen_text.h"
#include "platform/text_render.h"
#include "platform/utf8.h"

namespace qm {
namespace {

struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  long pixels = 0;
};

struct Drawn {
  Surface s;
  Box ink;
};

constexpr int kX = 20, kY = 20, kSide = 160;

Drawn Draw(std::string_view text, const TextSettings& ts, TextClass tc) {
  Drawn d;
  d.s.reset(kSide, kSide);
  draw_text(d.s, kX, kY, text, ts, tc, Pen{15}, d.s.bounds());
  for (int y = 0; y < kSide; ++y) {
    for (int x = 0; x < kSide; ++x) {
      if (d.s.get(x, y) == 0) continue;
      d.ink.left = std::min(d.ink.left, x);
      d.ink.right = std::max(d.ink.right, x);
      d.ink.top = std::min(d.ink.top, y);
      d.ink.bottom = std::max(d.ink.bottom, y);
      ++d.ink.pixels;
    }
  }
  return d;
}

// Pixels of a that b lacks, in rows [top, bottom].
long Extra(const Drawn& a, const Drawn& b, int top, int bottom) {
  long n = 0;
  for (int y = std::max(0, top); y <= std::min(kSide - 1, bottom); ++y) {
    for (int x = 0; x < kSide; ++x) n += a.s.get(x, y) != 0 && b.s.get(x, y) == 0;
  }
  return n;
}

struct FontCase {
  const char* name;
  int font, size;
  TextClass tc;
};
// Every font that draws page text, labels or menus, at the sizes the program
// uses: the 8 x 8 font, the Small font fitted to 5 x 7 (CGA) and stroked
// (VGA), and the large stroked fonts.
constexpr FontCase kFonts[] = {
    {"8x8", DefaultFont, 1, TextClass::VGA},      {"8x8 x2", DefaultFont, 2, TextClass::VGA},
    {"Small 5x7", SmallFont, 7, TextClass::CGA},  {"Small VGA", SmallFont, 7, TextClass::VGA},
    {"Small EGA", SmallFont, 7, TextClass::EGA},  {"Triplex", TriplexFont, 4, TextClass::VGA},
    {"SansSerif", SansSerifFont, 4, TextClass::VGA}, {"Gothic", GothicFont, 4, TextClass::VGA},
};

enum class Where { Above, Below, Own };
struct LetterCase {
  const char* letter;
  const char* base;
  Where where;
};
constexpr LetterCase kLetters[] = {
    {"ä", "a", Where::Above}, {"ö", "o", Where::Above}, {"ü", "u", Where::Above},
    {"Ä", "A", Where::Above}, {"Ö", "O", Where::Above}, {"Ü", "U", Where::Above},
    {"é", "e", Where::Above}, {"è", "e", Where::Above}, {"ê", "e", Where::Above},
    {"ë", "e", Where::Above}, {"à", "a", Where::Above}, {"â", "a", Where::Above},
    {"î", "i", Where::Above}, {"ï", "i", Where::Above}, {"ô", "o", Where::Above},
    {"û", "u", Where::Above}, {"ù", "u", Where::Above}, {"ÿ", "y", Where::Above},
    {"É", "E", Where::Above}, {"È", "E", Where::Above}, {"Ê", "E", Where::Above},
    {"Ë", "E", Where::Above}, {"À", "A", Where::Above}, {"Â", "A", Where::Above},
    {"Î", "I", Where::Above}, {"Ï", "I", Where::Above}, {"Ô", "O", Where::Above},
    {"Û", "U", Where::Above}, {"Ù", "U", Where::Above}, {"Ÿ", "Y", Where::Above},
    {"á", "a", Where::Above}, {"í", "i", Where::Above}, {"ó", "o", Where::Above},
    {"ú", "u", Where::Above}, {"ñ", "n", Where::Above}, {"Á", "A", Where::Above},
    {"Í", "I", Where::Above}, {"Ó", "O", Where::Above}, {"Ú", "U", Where::Above},
    {"Ñ", "N", Where::Above}, {"ç", "c", Where::Below}, {"Ç", "C", Where::Below},
    {"ß", "h", Where::Own},   {"ẞ", "B", Where::Own},   {"œ", "o", Where::Own},
    {"Œ", "O", Where::Own},   {"¿", "?", Where::Own},   {"¡", "!", Where::Own},
};

// Each letter is drawn in each font: with ink of its own, differing from its
// base letter where the accent goes (in the top third of the cell, where
// accents stand over small letters and capitals alike, or below the base
// letter for the cedilla), and within the text cell the font gives it.
TEST(Letters, EveryLetterIsDrawnInEveryFont) {
  for (const FontCase& f : kFonts) {
    TextSettings ts;
    ts.font = f.font;
    ts.size = f.size;
    const int h = text_height("A", ts, f.tc);
    const int cell_bottom = kY + h - 1;
    for (const LetterCase& l : kLetters) {
      SCOPED_TRACE(std::string(f.name) + " " + l.letter);
      const Drawn letter = Draw(l.letter, ts, f.tc);
      const Drawn base = Draw(l.base, ts, f.tc);
      ASSERT_GT(letter.ink.pixels, 0);
      EXPECT_GE(letter.ink.top, kY);
      EXPECT_LE(letter.ink.bottom, std::max(cell_bottom, base.ink.bottom));
      EXPECT_GE(letter.ink.left, kX);
      switch (l.where) {
        case Where::Above:
          EXPECT_GT(Extra(letter, base, kY, kY + h / 3) + Extra(base, letter, kY, kY + h / 3), 0)
              << "no accent above";
          break;
        case Where::Below:
          EXPECT_GT(Extra(letter, base, base.ink.bottom + 1, kSide), 0) << "no cedilla below";
          break;
        case Where::Own:
          EXPECT_GT(Extra(letter, base, 0, kSide) + Extra(base, letter, 0, kSide), 0);
          break;
      }
      // One letter wide: the accented letters take their base letter's width.
      if (l.where != Where::Own || f.font == DefaultFont) {
        EXPECT_EQ(text_width(l.letter, ts, f.tc), text_width(l.base, ts, f.tc));
      }
    }
  }
}

// Every font and size the program draws text in, on each display class.
constexpr FontCase kSizes[] = {
    {"8x8", DefaultFont, 1, TextClass::VGA},          {"8x8 x2", DefaultFont, 2, TextClass::VGA},
    {"Small 5x7", SmallFont, 7, TextClass::CGA},      {"Small VGA", SmallFont, 7, TextClass::VGA},
    {"Small EGA", SmallFont, 7, TextClass::EGA},      {"Small 4 VGA", SmallFont, 4, TextClass::VGA},
    {"Small 4 EGA", SmallFont, 4, TextClass::EGA},    {"Small 4 CGA", SmallFont, 4, TextClass::CGA},
    {"Small 5 VGA", SmallFont, 5, TextClass::VGA},    {"Small 5 EGA", SmallFont, 5, TextClass::EGA},
    {"Small 5 CGA", SmallFont, 5, TextClass::CGA},    {"SansSerif 5 VGA", SansSerifFont, 5, TextClass::VGA},
    {"SansSerif 5 EGA", SansSerifFont, 5, TextClass::EGA}, {"SansSerif 3 CGA", SansSerifFont, 3, TextClass::CGA},
    {"Triplex 7 VGA", TriplexFont, 7, TextClass::VGA}, {"Triplex 7 EGA", TriplexFont, 7, TextClass::EGA},
    {"Triplex 7 CGA", TriplexFont, 7, TextClass::CGA}, {"Gothic 7 VGA", GothicFont, 7, TextClass::VGA},
    {"Gothic 7 EGA", GothicFont, 7, TextClass::EGA},   {"Gothic 7 CGA", GothicFont, 7, TextClass::CGA},
};
struct AccentedCapital {
  const char* letter;
  char base;
};
constexpr AccentedCapital kAccentedCapitals[] = {
    {"À", 'A'}, {"Á", 'A'}, {"Â", 'A'}, {"Ä", 'A'}, {"È", 'E'}, {"É", 'E'}, {"Ê", 'E'},
    {"Ë", 'E'}, {"Í", 'I'}, {"Î", 'I'}, {"Ï", 'I'}, {"Ñ", 'N'}, {"Ó", 'O'}, {"Ô", 'O'},
    {"Ö", 'O'}, {"Ù", 'U'}, {"Ú", 'U'}, {"Û", 'U'}, {"Ü", 'U'}, {"Ÿ", 'Y'}};

// The highest row of the ASCII letters' ink.
int AsciiTop(const TextSettings& ts, TextClass tc) {
  int top = kSide;
  for (char c = '!'; c <= '~'; ++c) {
    const Drawn d = Draw(std::string(1, c), ts, tc);
    if (d.ink.pixels > 0) top = std::min(top, d.ink.top);
  }
  return top;
}

// How many 4-connected pieces d's pixels make.
int Pieces(const Drawn& d) {
  std::vector<int> seen(kSide * kSide, 0);
  int pieces = 0;
  for (int y0 = 0; y0 < kSide; ++y0) {
    for (int x0 = 0; x0 < kSide; ++x0) {
      if (d.s.get(x0, y0) == 0 || seen[y0 * kSide + x0]) continue;
      ++pieces;
      std::vector<std::pair<int, int>> todo = {{x0, y0}};
      seen[y0 * kSide + x0] = 1;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide) continue;
          if (d.s.get(nx, ny) == 0 || seen[ny * kSide + nx]) continue;
          seen[ny * kSide + nx] = 1;
          todo.push_back({nx, ny});
        }
      }
    }
  }
  return pieces;
}

// The rows of ink from d's lowest up to the first blank row.
int HeightFromBottom(const Drawn& d) {
  int y = d.ink.bottom;
  for (;; --y) {
    bool any = false;
    for (int x = 0; x < kSide && !any; ++x) any = d.s.get(x, y) != 0;
    if (!any) break;
  }
  return d.ink.bottom - y;
}

// In the stroked fonts an accented capital's accent stands apart from the
// letter, a blank pixel row between them, so that it never reads as part of
// the letter's top (where the capitals are 6 pixels tall or more, room for a
// letter of 3, the blank row and an accent of 2); and it stays as low in the cell as the ASCII letters' ink, which is all that
// callers that clear a line's box below the cell's top rows take away.
TEST(Letters, AccentsOfCapitalsStandApartWithinTheLettersHeight) {
  for (const FontCase& f : kSizes) {
    if (f.font == DefaultFont || (f.tc == TextClass::CGA && f.font == SmallFont && f.size == 7)) continue;
    TextSettings ts;
    ts.font = f.font;
    ts.size = f.size;
    const int ascii_top = AsciiTop(ts, f.tc);
    const Drawn h = Draw("H", ts, f.tc);
    const bool room = h.ink.bottom - h.ink.top + 1 >= 6;
    for (const auto& capital : kAccentedCapitals) {
      SCOPED_TRACE(std::string(f.name) + " " + capital.letter);
      const Drawn d = Draw(capital.letter, ts, f.tc);
      ASSERT_GT(d.ink.pixels, 0);
      EXPECT_GE(d.ink.top, ascii_top);
      if (!room) continue;
      bool blank_row = false;
      for (int y = d.ink.top + 1; y < d.ink.bottom && !blank_row; ++y) {
        bool any = false;
        for (int x = 0; x < kSide && !any; ++x) any = d.s.get(x, y) != 0;
        blank_row = !any;
      }
      EXPECT_TRUE(blank_row) << "the accent touches the letter";
    }
  }
}

// In the bitmap fonts an accented capital reads as a capital with its
// accent: no pixel of the accent stands on one of the letter's (where it
// would read as part of the letter's top, or vanish into its stems), the
// letter under it stays taller than the small letters (squeezed to their
// height it reads as one of them), and it stays as low in the cell as the
// ASCII letters' ink.
TEST(Letters, BitmapAccentedCapitalsReadAsCapitalsWithTheirAccents) {
  constexpr FontCase kBitmaps[] = {{"8x8", DefaultFont, 1, TextClass::VGA},
                                   {"8x8 x2", DefaultFont, 2, TextClass::VGA},
                                   {"Small 5x7", SmallFont, 7, TextClass::CGA}};
  for (const FontCase& f : kBitmaps) {
    TextSettings ts;
    ts.font = f.font;
    ts.size = f.size;
    const int ascii_top = AsciiTop(ts, f.tc);
    const Drawn x = Draw("x", ts, f.tc);
    const int small_height = x.ink.bottom - x.ink.top + 1;
    for (const auto& capital : kAccentedCapitals) {
      SCOPED_TRACE(std::string(f.name) + " " + capital.letter);
      const Drawn d = Draw(capital.letter, ts, f.tc);
      ASSERT_GT(d.ink.pixels, 0);
      EXPECT_GE(d.ink.top, ascii_top);
      EXPECT_GT(Pieces(d), Pieces(Draw(std::string(1, capital.base), ts, f.tc))) << "the accent touches the letter";
      EXPECT_GT(HeightFromBottom(d), small_height) << "no taller than a small letter";
    }
  }
}

// Two letters that differ only in their accent never draw alike.
TEST(Letters, AccentsAreToldApart) {
  const char* kinds[][2] = {{"é", "è"}, {"ê", "ë"}, {"á", "à"}, {"ó", "ô"}, {"ú", "ù"},
                            {"É", "È"}, {"Ê", "Ë"}, {"Ñ", "Ê"}, {"î", "ï"}};
  for (const FontCase& f : kFonts) {
    TextSettings ts;
    ts.font = f.font;
    ts.size = f.size;
    for (const auto& pair : kinds) {
      SCOPED_TRACE(std::string(f.name) + " " + pair[0] + pair[1]);
      const Drawn a = Draw(pair[0], ts, f.tc), b = Draw(pair[1], ts, f.tc);
      EXPECT_GT(Extra(a, b, 0, kSide) + Extra(b, a, 0, kSide), 0);
    }
  }
}

TEST(Letters, Utf8CountsLettersAndKeepsMalformedBytesApart) {
  struct Case {
    std::string_view text;
    int letters;
  };
  const Case cases[] = {
      {"", 0}, {"abc", 3}, {"Grüße", 5}, {"¿Qué?", 5}, {"œuvre", 5}, {"ẞ", 1},
      {"\xC3", 1},            // cut short
      {"\xC3(", 2},           // a lead byte before a non-continuation
      {"\xC0\xAF", 2},        // overlong
      {"\xED\xA0\x80", 3},    // a surrogate
      {"\x80\x80", 2},        // continuation bytes alone
  };
  for (const Case& c : cases) EXPECT_EQ(utf8::Length(c.text), c.letters) << c.text;
  EXPECT_EQ(utf8::Letter("Grüße", 2), "ü");
  EXPECT_EQ(utf8::Letter("Grüße", 9), "");
  std::size_t i = 0;
  EXPECT_EQ(utf8::Next("\xC3(", i), utf8::kInvalid);
  EXPECT_EQ(i, 1u);
}

// A page line holds 56 letters, whatever their bytes, and the writer's
// widths count letters.
TEST(Letters, PageLinesCountLetters) {
  std::string line;
  for (int k = 0; k < 60; ++k) line += "é";
  const STR56 s(line);
  EXPECT_EQ(s.length(), 56);
  EXPECT_EQ(s.str().size(), 112u);
  EXPECT_EQ(s.at(56), "é");
  EXPECT_EQ(s.at(57), " ");
  TextSettings ts;
  EXPECT_EQ(text_width("Größe", ts, TextClass::VGA), 5 * 8);
}

// The page text for screen readers makes a word broken at a line end whole
// again in the translations too, accented letters on either side.
TEST(Letters, ReadersGetBrokenAccentedWordsWhole) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  const Case cases[] = {
      {{"Die Lö-", "cher"}, "Die Löcher"},
      {{"Die Wellen über-", "lagern sich"}, "Die Wellen überlagern sich"},
      {{"la lumi-", "ère"}, "la lumière"},
      {{"interfe-", "rence"}, "interference"},
  };
  for (const Case& c : cases) EXPECT_EQ(ScreenText::join_lines(c.lines), c.text);
}

// The screen's label names the demonstration chosen from a translated menu,
// whose entry may begin with an accented letter.
TEST(Letters, TheScreensLabelNamesATranslatedMenuEntry) {
  ScreenText t;
  t.trace_line("10 OutTextXY 30 60 \" A.Évolution des ondes\"");
  t.trace_line("12 OutTextXY 30 90 \" B.Miroir semi-réfléchissant\"");
  t.take();
  t.trace_line("20 ReadKey 65");
  EXPECT_EQ(t.label(), "QUANTAMIRAGE: Évolution des ondes");
}

}  // namespace
}  // namespace qm
