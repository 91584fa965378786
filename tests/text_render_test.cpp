// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawing: the metrics the page writer depends on, and where the glyphs land.
#include "platform/text_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace qm {
namespace {

TextSettings Style(int font, int size, int direction = HorizDir) {
  TextSettings ts;
  ts.font = font;
  ts.size = size;
  ts.direction = direction;
  return ts;
}

const char* Name(TextClass tc) {
  switch (tc) {
    case TextClass::CGA: return "CGA";
    case TextClass::EGA: return "EGA";
    default: return "VGA";
  }
}

struct Screen {
  TextClass tc;
  int max_x, max_y;
};
constexpr Screen kScreens[] = {
    {TextClass::CGA, 319, 199}, {TextClass::EGA, 639, 349}, {TextClass::VGA, 639, 479}};

std::string Printable() {
  std::string s;
  for (int c = 32; c <= 126; ++c) s += static_cast<char>(c);
  return s;
}

int Round(double v) { return static_cast<int>(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5)); }

// ---------------------------------------------------------------------------
// Page geometry, measured the way the text window writer measures a page:
// pitch from line 1's first character, characters at x0 + (i - 1) * pitch.

struct Layout {
  int right_edge;  // the window's right edge: left + TextWidth(line 1) + 2 * pitch
  int last_cell;   // the last pixel column of the last character's cell
  int bottom;      // top + lines * TextHeight
};

Layout Measure(const std::string& line1, int lines, int left, int top, bool mirror_rule,
               const TextSettings& ts, TextClass tc) {
  const std::string f(1, line1[0]);
  const int wf = text_width(f, ts, tc);
  const int pitch = mirror_rule && line1[0] == 'i'
                        ? wf + wf / 5
                        : text_width(std::string(1, static_cast<char>(std::toupper(line1[0]))), ts, tc);
  int widest = 0;
  for (const char c : Printable()) widest = std::max(widest, text_width(std::string(1, c), ts, tc));
  const int n = static_cast<int>(line1.size());
  return {left + text_width(line1, ts, tc) + 2 * pitch, left + wf + (n - 1) * pitch + widest - 1,
          top + lines * text_height(line1, ts, tc)};
}

std::string Line(char first, const std::string& body, int columns) {
  std::string s = first + body;
  while (static_cast<int>(s.size()) < columns) s += s.substr(1);
  return s.substr(0, static_cast<std::size_t>(columns));
}

struct PageShape {
  const char* what;
  int columns, lines, left, top;  // top < 0: the shell's top margin, Round(maxY / 479 * 20)
  int max_right, max_bottom;      // 0: the screen's edge
  bool vga_only;
};

constexpr PageShape kPages[] = {
    {"shell page", 52, 24, 0, -1, 0, 0, false},
    {"mirror bottom page", 49, 6, 10, 370, 630, 478, true},
    {"mirror left page", 20, 19, 10, 10, 280, 370, true},
};

TEST(TextRenderPages, SmallFontPagesFitEveryScreen) {
  const TextSettings ts = Style(SmallFont, 7);
  const std::string words = "Further experiments have been run in the last twenty years. ";
  const std::string wide = "WMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWMWM";
  for (const Screen& sc : kScreens) {
    for (const PageShape& p : kPages) {
      if (p.vga_only && sc.tc != TextClass::VGA) continue;
      const int top = p.top >= 0 ? p.top : Round(sc.max_y / 479.0 * 20);
      const int max_right = p.max_right ? p.max_right : sc.max_x;
      const int max_bottom = p.max_bottom ? p.max_bottom : sc.max_y;
      for (const char first : {' ', 'W', 'M', 'F', 'i'}) {
        for (const std::string& body : {words, wide}) {
          const std::string line1 = Line(first, body, p.columns);
          SCOPED_TRACE(std::string(Name(sc.tc)) + " " + p.what + " line 1 \"" + line1 + "\"");
          const Layout l = Measure(line1, p.lines, p.left, top, /*mirror_rule=*/true, ts, sc.tc);
          EXPECT_LE(l.right_edge, max_right);
          EXPECT_LE(l.last_cell, max_right);
          EXPECT_LE(l.bottom, max_bottom);
        }
      }
    }
  }
}

TEST(TextRenderPages, SmallFontSizeSevenMetrics) {
  struct Case {
    TextClass tc;
    int pitch_lo, pitch_hi, height_lo, height_hi;
  };
  const Case cases[] = {
      {TextClass::VGA, 11, 12, 16, 18},
      {TextClass::EGA, 11, 12, 12, 13},
      {TextClass::CGA, 5, 6, 7, 8},
  };
  const TextSettings ts = Style(SmallFont, 7);
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.tc));
    const int pitch = text_width("W", ts, c.tc);
    EXPECT_GE(pitch, c.pitch_lo);
    EXPECT_LE(pitch, c.pitch_hi);
    const int h = text_height("W", ts, c.tc);
    EXPECT_GE(h, c.height_lo);
    EXPECT_LE(h, c.height_hi);
  }
}

// The writer places every character at the pitch of the first one, so the
// Small font must be fixed-pitch, with "i" about five sixths of the pitch so
// that the mirror pages' rule width("i") + width("i") div 5 gives the pitch.
TEST(TextRenderPages, SmallFontIsFixedPitchWithANarrowI) {
  for (const Screen& sc : kScreens) {
    for (const int size : {4, 5, 7}) {
      SCOPED_TRACE(std::string(Name(sc.tc)) + " size " + std::to_string(size));
      const TextSettings ts = Style(SmallFont, size);
      const int pitch = text_width("W", ts, sc.tc);
      for (const char c : Printable()) {
        if (c == 'i') continue;
        EXPECT_EQ(text_width(std::string(1, c), ts, sc.tc), pitch) << "'" << c << "'";
      }
      const int wi = text_width("i", ts, sc.tc);
      EXPECT_LT(wi, pitch);
      EXPECT_NEAR(wi + wi / 5, pitch, 1);
    }
  }
}

// Every glyph of the Small font stays inside one common band of its cell that
// leaves a blank column between neighbours at the pitch, and on the 640-wide
// screens also at the mirror pages' pitch width("i") + width("i") div 5.
TEST(TextRenderPages, SmallFontGlyphsStayInTheirCells) {
  for (const Screen& sc : kScreens) {
    const TextSettings ts = Style(SmallFont, 7);
    int pitch = text_width("W", ts, sc.tc);
    if (sc.tc != TextClass::CGA) {
      const int wi = text_width("i", ts, sc.tc);
      pitch = std::min(pitch, wi + wi / 5);
    }
    const int x = 40;
    int lo = 1 << 20, hi = -1;
    for (const char c : Printable()) {
      Surface s;
      s.reset(100, 100);
      draw_text(s, x, 30, std::string(1, c), ts, sc.tc, Pen{15}, s.bounds());
      for (int yy = 0; yy < 100; ++yy) {
        for (int xx = 0; xx < 100; ++xx) {
          if (s.get(xx, yy) == 0) continue;
          lo = std::min(lo, xx);
          hi = std::max(hi, xx);
        }
      }
    }
    EXPECT_GE(lo, x) << Name(sc.tc);
    EXPECT_LE(hi - lo + 1, pitch - 1) << Name(sc.tc);
  }
}

// The title "  QUANTAMIRAGE", centred at 95 * d in the title block, must end
// before the "TM" mark centred at 185 * d and start inside the frame at 3 * d;
// its cell must end above the notice line.
TEST(TextRenderPages, TitleFitsTheTitleBlock) {
  struct Case {
    TextClass tc;
    int d, size, max_y;
  };
  const Case cases[] = {
      {TextClass::CGA, 1, 3, 199}, {TextClass::EGA, 2, 5, 349}, {TextClass::VGA, 2, 5, 479}};
  for (const Case& c : cases) {
    SCOPED_TRACE(Name(c.tc));
    const int w = text_width("  QUANTAMIRAGE", Style(SansSerifFont, c.size), c.tc);
    const int tm = text_width("TM", Style(DefaultFont, c.d), c.tc);
    EXPECT_LT(95 * c.d + w / 2, 185 * c.d - tm / 2 - 4 * c.d);
    EXPECT_GT(95 * c.d - w / 2, 3 * c.d);
    EXPECT_GT(w, 100 * c.d);  // and still a title, not a footnote
    const int h = text_height("  QUANTAMIRAGE", Style(SansSerifFont, c.size), c.tc);
    EXPECT_LT(Round(5 * c.max_y / 199.0) + h, Round(30 * c.max_y / 199.0));
  }
}

// ---------------------------------------------------------------------------
// Metrics.

TEST(TextRenderMetrics, WidthOfAStringIsTheSumOfItsCharacters) {
  const std::string text = Printable() + "\x01\x7f\xe9";
  for (const Screen& sc : kScreens) {
    for (int font = DefaultFont; font <= GothicFont; ++font) {
      for (const int size : {0, 1, 3, 4, 7, 10}) {
        TextSettings ts = Style(font, size);
        ts.multx = 3;
        ts.divx = 2;
        int sum = 0;
        for (const char c : text) sum += text_width(std::string(1, c), ts, sc.tc);
        EXPECT_EQ(text_width(text, ts, sc.tc), sum)
            << Name(sc.tc) << " font " << font << " size " << size;
        EXPECT_EQ(text_height(text, ts, sc.tc), text_height("", ts, sc.tc));
      }
    }
  }
}

TEST(TextRenderMetrics, BitmapFontCellsAndUserSize) {
  TextSettings ts = Style(DefaultFont, 1);
  EXPECT_EQ(text_width("ABC", ts, TextClass::VGA), 24);
  EXPECT_EQ(text_height("ABC", ts, TextClass::VGA), 8);
  ts.size = 2;
  ts.multx = 2;  // SetUserCharSize(2, 1, 1, 1) concerns stroked fonts only
  EXPECT_EQ(text_width("ABC", ts, TextClass::CGA), 48);
  EXPECT_EQ(text_height("ABC", ts, TextClass::CGA), 16);
  EXPECT_EQ(text_width("\x01\x7f", ts, TextClass::CGA), 32);  // unprintable: blank cells
}

TEST(TextRenderMetrics, StrokedSizesScaleFromSizeFour) {
  for (const Screen& sc : kScreens) {
    for (const int font : {TriplexFont, SansSerifFont, GothicFont}) {
      SCOPED_TRACE(std::string(Name(sc.tc)) + " font " + std::to_string(font));
      int previous = 0;
      for (int size = 1; size <= 10; ++size) {
        const int w = text_width("QUANTAMIRAGE", Style(font, size), sc.tc);
        EXPECT_GT(w, previous) << size;
        previous = w;
      }
      const int w4 = text_width("QUANTAMIRAGE", Style(font, 4), sc.tc);
      EXPECT_NEAR(text_width("QUANTAMIRAGE", Style(font, 8), sc.tc), 2 * w4, 12);
      // Size 0: the user size on the size-4 scale, separately for x and y.
      TextSettings user = Style(font, 0);
      user.multx = 2;
      user.divx = 1;
      user.multy = 1;
      user.divy = 2;
      EXPECT_NEAR(text_width("QUANTAMIRAGE", user, sc.tc), 2 * w4, 12);
      EXPECT_NEAR(text_height("Q", user, sc.tc), text_height("Q", Style(font, 4), sc.tc) / 2.0, 1);
      user.multx = user.divx = user.multy = user.divy = 1;
      EXPECT_EQ(text_width("QUANTAMIRAGE", user, sc.tc), w4);
    }
  }
}

TEST(TextRenderMetrics, ClassOfAScreen) {
  EXPECT_EQ(text_class_for(320, 200), TextClass::CGA);
  EXPECT_EQ(text_class_for(640, 350), TextClass::EGA);
  EXPECT_EQ(text_class_for(640, 480), TextClass::VGA);
}

// ---------------------------------------------------------------------------
// Drawing.

class TextRenderDraw : public ::testing::Test {
 protected:
  void SetUp() override { s.reset(320, 240); }

  struct Box {
    int x1 = 1 << 20, y1 = 1 << 20, x2 = -1, y2 = -1;
    long pixels = 0;
  };
  Box Ink() const {
    Box b;
    for (int y = 0; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        if (!s.get(x, y)) continue;
        b.x1 = std::min(b.x1, x);
        b.y1 = std::min(b.y1, y);
        b.x2 = std::max(b.x2, x);
        b.y2 = std::max(b.y2, y);
        ++b.pixels;
      }
    }
    return b;
  }
  long Draw(int x, int y, std::string_view text, const TextSettings& ts,
            TextClass tc = TextClass::VGA, std::uint8_t color = 14) {
    return draw_text(s, x, y, text, ts, tc, Pen{color}, s.bounds());
  }

  Surface s;
};

TEST_F(TextRenderDraw, BitmapGlyphPixels) {
  // "H" of the 8 x 8 font: stems in columns 0 and 6, the bar in row 3.
  const char* const rows[8] = {"#.....#.", "#.....#.", "#.....#.", "#######.",
                               "#.....#.", "#.....#.", "#.....#.", "........"};
  const long n = Draw(50, 40, "H", Style(DefaultFont, 1));
  long expected = 0;
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const bool on = rows[r][c] == '#';
      expected += on;
      EXPECT_EQ(s.get(50 + c, 40 + r), on ? 14 : 0) << r << "," << c;
    }
  }
  EXPECT_EQ(n, expected);
  // Size 2: every font pixel is a 2 x 2 block.
  s.reset(320, 240);
  EXPECT_EQ(Draw(50, 40, "H", Style(DefaultFont, 2)), 4 * expected);
  const Box b = Ink();
  EXPECT_EQ(b.x1, 50);
  EXPECT_EQ(b.x2, 63);
  EXPECT_EQ(b.y1, 40);
  EXPECT_EQ(b.y2, 53);
  EXPECT_EQ(s.get(56, 46), 14);  // bar, font pixel (3, 3)
  EXPECT_EQ(s.get(57, 47), 14);
  EXPECT_EQ(s.get(56, 48), 0);   // below the bar
}

TEST_F(TextRenderDraw, BitmapJustification) {
  // "HH" at size 2 is 32 x 16; the ink of the first H spans 14 x 14 of its
  // 16 x 16 cell, the second's ends 16 pixels further right.
  struct Case {
    int horiz, vert;
    int left, top;  // of the text box for a reference point at (100, 100)
  };
  const Case cases[] = {
      {LeftText, TopText, 100, 100},   {CenterText, TopText, 84, 100},
      {RightText, TopText, 68, 100},   {LeftText, CenterText, 100, 92},
      {LeftText, BottomText, 100, 84}, {CenterText, CenterText, 84, 92},
      {RightText, BottomText, 68, 84},
  };
  for (const Case& c : cases) {
    s.reset(320, 240);
    TextSettings ts = Style(DefaultFont, 2);
    ts.horiz = c.horiz;
    ts.vert = c.vert;
    Draw(100, 100, "HH", ts);
    const Box b = Ink();
    EXPECT_EQ(b.x1, c.left) << c.horiz << "/" << c.vert;
    EXPECT_EQ(b.x2, c.left + 16 + 13) << c.horiz << "/" << c.vert;
    EXPECT_EQ(b.y1, c.top) << c.horiz << "/" << c.vert;
    EXPECT_EQ(b.y2, c.top + 13) << c.horiz << "/" << c.vert;
  }
}

TEST_F(TextRenderDraw, VerticalBitmapTextReadsUpwards) {
  // Rotated a quarter turn anticlockwise: the glyph's rows become columns
  // from the reference point rightwards, its columns rows going up. With
  // left/top justification the text's box lies right of x and below y, so
  // the string ends at y: "H." (16 long) runs from y 165 up to 150.
  TextSettings ts = Style(DefaultFont, 1, VertDir);
  Draw(100, 150, "H.", ts);
  const int bottom = 150 + 15;
  for (int u = 0; u <= 6; ++u) {
    EXPECT_EQ(s.get(100 + 3, bottom - u), 14) << u;  // the bar, now upright
    EXPECT_EQ(s.get(100 + u, bottom), 14) << u;      // the left stem, now at the bottom
    EXPECT_EQ(s.get(100 + u, bottom - 6), 14) << u;  // the right stem above it
  }
  // "." (rows 5..6, columns 2..3) is the second character, above the first.
  const Box b = Ink();
  EXPECT_EQ(b.y1, bottom - 8 - 3);
  EXPECT_EQ(b.y2, bottom);
  EXPECT_EQ(b.x1, 100);
  EXPECT_EQ(b.x2, 106);

  // RightText starts the string just above y; BottomText puts the cell left
  // of x; CenterText centres along both axes.
  s.reset(320, 240);
  ts.horiz = RightText;
  ts.vert = BottomText;
  Draw(100, 150, "HH", ts);
  const Box r = Ink();
  EXPECT_EQ(r.y2, 149);
  EXPECT_EQ(r.y1, 149 - 8 - 6);
  EXPECT_EQ(r.x1, 100 - 8);
  EXPECT_EQ(r.x2, 100 - 8 + 6);
  s.reset(320, 240);
  ts.horiz = CenterText;
  ts.vert = CenterText;
  Draw(100, 150, "HH", ts);
  const Box c = Ink();
  EXPECT_EQ(c.y2, 150 + 7);
  EXPECT_EQ(c.x1, 100 - 4);
}

TEST_F(TextRenderDraw, StrokedTextStaysInItsBoxInBothDirections) {
  for (const Screen& sc : kScreens) {
    for (const int font : {TriplexFont, SmallFont, SansSerifFont, GothicFont}) {
      for (const int size : {4, 7}) {
        SCOPED_TRACE(std::string(Name(sc.tc)) + " font " + std::to_string(font) + " size " +
                     std::to_string(size));
        const TextSettings h = Style(font, size);
        const std::string text = "HIT";  // no parts above the cap line or below the baseline
        const int w = text_width(text, h, sc.tc), ht = text_height(text, h, sc.tc);
        s.reset(320, 240);
        ASSERT_GT(Draw(20, 30, text, h, sc.tc), 0);
        const Box a = Ink();
        EXPECT_GE(a.x1, 20);
        EXPECT_LT(a.x2, 20 + w);
        EXPECT_GE(a.y1, 30);
        EXPECT_LT(a.y2, 30 + ht);

        const TextSettings v = Style(font, size, VertDir);
        s.reset(320, 240);
        ASSERT_GT(Draw(20, 10, text, v, sc.tc), 0);
        const Box b = Ink();
        EXPECT_GE(b.x1, 20);
        EXPECT_LT(b.x2, 20 + ht);
        EXPECT_GE(b.y1, 10);
        EXPECT_LT(b.y2, 10 + w);
        EXPECT_GT(b.y2 - b.y1, b.x2 - b.x1);  // a tall strip: it runs along y
      }
    }
  }
}

TEST_F(TextRenderDraw, VerticalStrokedTextIsTheHorizontalTextTurned) {
  // Pixel for pixel up to the line drawer's choice at exact ties: every pixel
  // of either has a pixel of the other at most one step away.
  for (const Screen& sc : kScreens) {
    Surface flat;
    flat.reset(200, 40);
    draw_text(flat, 0, 0, "INCOMING", Style(SmallFont, 7), sc.tc, Pen{15}, flat.bounds());
    s.reset(320, 240);
    TextSettings up = Style(SmallFont, 7, VertDir);
    up.horiz = RightText;  // the string starts just above y
    Draw(10, 220, "INCOMING", up, sc.tc, 15);
    const auto turned = [&](int u, int v) { return s.get(10 + v, 219 - u) != 0; };
    const auto near = [](auto on, int u, int v) {
      for (int du = -1; du <= 1; ++du)
        for (int dv = -1; dv <= 1; ++dv)
          if (on(u + du, v + dv)) return true;
      return false;
    };
    const auto level = [&](int u, int v) { return flat.get(u, v) != 0; };
    long on = 0;
    for (int v = 0; v < 40; ++v) {
      for (int u = 0; u < 200; ++u) {
        if (level(u, v)) {
          ++on;
          EXPECT_TRUE(near(turned, u, v)) << Name(sc.tc) << " u " << u << " v " << v;
        }
        if (turned(u, v)) {
          EXPECT_TRUE(near(level, u, v)) << Name(sc.tc) << " u " << u << " v " << v;
        }
      }
    }
    EXPECT_GT(on, 50) << Name(sc.tc);
  }
}

// Characters drawn one by one at the advance widths land where the string
// puts them, so the page writer's character grid matches TextWidth.
TEST_F(TextRenderDraw, AStringIsItsCharactersSideBySide) {
  const std::string text = "Wave of iii, QM?";
  for (const Screen& sc : kScreens) {
    for (int font = DefaultFont; font <= GothicFont; ++font) {
      const TextSettings ts = Style(font, font == DefaultFont ? 1 : 4);
      Surface one;
      one.reset(400, 60);
      draw_text(one, 2, 2, text, ts, sc.tc, Pen{14}, one.bounds());
      Surface each;
      each.reset(400, 60);
      int x = 2;
      for (const char c : text) {
        draw_text(each, x, 2, std::string(1, c), ts, sc.tc, Pen{14}, each.bounds());
        x += text_width(std::string(1, c), ts, sc.tc);
      }
      for (int y = 0; y < 60; ++y)
        for (int xx = 0; xx < 400; ++xx)
          ASSERT_EQ(one.get(xx, y), each.get(xx, y)) << Name(sc.tc) << " font " << font;
    }
  }
}

TEST_F(TextRenderDraw, ClippedPixelByPixel) {
  for (const int font : {DefaultFont, SmallFont, SansSerifFont}) {
    const TextSettings ts = Style(font, font == DefaultFont ? 2 : 7);
    Surface full;
    full.reset(320, 240);
    draw_text(full, 10, 10, "Clip me", ts, TextClass::VGA, Pen{14}, full.bounds());
    s.reset(320, 240);
    const Rect clip{30, 14, 60, 20};
    const long n = draw_text(s, 10, 10, "Clip me", ts, TextClass::VGA, Pen{14}, clip);
    long inside = 0;
    for (int y = 0; y < 240; ++y) {
      for (int x = 0; x < 320; ++x) {
        const bool in = clip.contains(x, y);
        EXPECT_EQ(s.get(x, y), in ? full.get(x, y) : 0) << font << " " << x << "," << y;
        inside += in && s.get(x, y);
      }
    }
    EXPECT_GT(inside, 0) << font;
    EXPECT_GE(n, inside) << font;  // strokes may revisit their joints
    if (font == DefaultFont) {
      EXPECT_EQ(n, inside);
    }
  }
  // Wholly outside, and off the surface: nothing.
  s.reset(320, 240);
  EXPECT_EQ(Draw(-500, -500, "far away", Style(SmallFont, 7)), 0);
  EXPECT_EQ(draw_text(s, 10, 10, "x", Style(DefaultFont, 1), TextClass::VGA, Pen{14},
                      Rect{100, 100, 120, 120}),
            0);
  EXPECT_EQ(Ink().pixels, 0);
}

TEST_F(TextRenderDraw, DrawsInThePenColourByCopying) {
  Pen xor_pen{9, XORPut, 0x00FF, ThickWidth};  // text ignores mode, pattern and thickness
  for (const int font : {DefaultFont, SmallFont}) {
    s.reset(320, 240);
    const TextSettings ts = Style(font, 7);
    draw_text(s, 10, 10, "Aa", ts, TextClass::VGA, xor_pen, s.bounds());
    const Box first = Ink();
    draw_text(s, 10, 10, "Aa", ts, TextClass::VGA, xor_pen, s.bounds());
    const Box again = Ink();
    EXPECT_GT(first.pixels, 0);
    EXPECT_EQ(again.pixels, first.pixels);
    for (int y = 0; y < 240; ++y)
      for (int x = 0; x < 320; ++x) EXPECT_TRUE(s.get(x, y) == 0 || s.get(x, y) == 9);
  }
  s.reset(320, 240);
  EXPECT_EQ(Draw(10, 10, "", Style(SmallFont, 7)), 0);
  EXPECT_EQ(Draw(10, 10, "   \x01", Style(DefaultFont, 2)), 0);
}

}  // namespace
}  // namespace qm
