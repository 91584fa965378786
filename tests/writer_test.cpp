// SPDX-License-Identifier: GPL-3.0-or-later
// The text window writer's layout rules: extent, pitch, stretching, centring
// and the lines it does not draw; and the key step of every page loop.
#include <gtest/gtest.h>

#include <sstream>

#include "platform/crt.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "tests/rig.h"
#include "common/page_writer.h"
#include "common/page_keys.h"

namespace qm::test {
namespace {

// One character as it was drawn, read back from the rig's recorded calls. The layout tests compare
// these positions instead of pixels.
struct Glyph {
  int x, y;
  std::string ch;
};

std::vector<Glyph> Glyphs(const Rig& rig) {
  std::vector<Glyph> v;
  for (const std::string& call : rig.calls()) {
    if (call.rfind("OutTextXY ", 0) != 0) continue;
    std::istringstream in(call.substr(10));
    Glyph g;
    in >> g.x >> g.y;
    // The text runs from the first quote to the closing one, which must end the call. In
    // `OutTextXY 26 24 "H"` q is 16 and the size 19, so one character is taken from index 17;
    // counting from both ends lets a drawn quote mark through as well.
    const auto q = call.find('"');
    g.ch = call.substr(q + 1, call.size() - q - 2);
    v.push_back(g);
  }
  return v;
}

std::string Pad(std::string s, std::size_t width) {
  s.resize(width, ' ');
  return s;
}

// A page with line 1 `first` and the given other lines; the rest 56 blanks.
STRARRAYTYPE Page(const std::string& first, std::vector<std::pair<int, std::string>> lines = {}) {
  STRARRAYTYPE s;
  ClearPage(s);
  s[1] = first;
  for (auto& [m, text] : lines) s[m] = text;
  return s;
}

struct Window {
  int left, top, right, bottom;
};

// Draws `page` in the 8 x 8 font at `size` (pitch 8 x size) at (xdim, ydim).
Window Write(Rig& rig, const STRARRAYTYPE& page, int xdim, int ydim, int size = 2, bool wind = false,
             unsigned fontB = 0) {
  // The writer takes the edges by reference: it fills in right and bottom, and moves left and top
  // when it centres the window.
  Window w{xdim, ydim, -1, -1};
  rig.run([&] {
    EnterGraphics(VGA, VGAHi);
    SetTextStyle(DefaultFont, HorizDir, size);
    graphwindwrite(page, w.left, w.top, w.right, w.bottom, wind, true, fontB);
  });
  return w;
}

class Writer : public ::testing::Test {
 protected:
  // The rig records just the calls named here, which is why the frame test can index calls() from
  // 0 although the mode and text style are set first.
  Rig rig{"", Adapter::VGA, {"OutTextXY", "Rectangle", "SetBkColor", "SetColor"}};
};

TEST_F(Writer, EmptyPageLaysOutTwoLines) {
  const Window w = Write(rig, Page(Pad("HEADING", 20)), 10, 20);
  EXPECT_EQ(w.bottom - w.top, 2 * 16);
  // The text's 320 pixels plus a margin of one pitch on each side: 10 + 320 + 32 = 362.
  EXPECT_EQ(w.right, 10 + 20 * 16 + 2 * 16);
  // Line 1 and the empty line 2, each 20 characters, blanks included.
  EXPECT_EQ(Glyphs(rig).size(), 40u);
  EXPECT_EQ(rig.transcript_lines(),
            (std::vector<std::string>{"--- page 10 20 362 52", "HEADING", ""}));
}

TEST_F(Writer, TextInLine24LaysOutLine25) {
  const Window w = Write(rig, Page(Pad("A", 10), {{24, "END"}}), 0, 20);
  EXPECT_EQ(w.bottom - w.top, 25 * 16);
}

TEST_F(Writer, OnlyFiftySixBlanksAreEmptyForTheExtent) {
  // A 52-blank line 5 counts for the extent but, with more than 34 trailing
  // blanks, is not drawn; a 14-character heading on a 51-wide page neither.
  const std::string wide(51, 'x');
  const Window w =
      Write(rig, Page(wide, {{3, Pad("  THE HEADING", 51)}, {5, std::string(52, ' ')}}), 0, 20, 1);
  EXPECT_EQ(w.bottom - w.top, 6 * 8);
  const auto t = rig.transcript_lines();
  // The page header comes first and then the six lines laid out, so t[m] is line m.
  ASSERT_EQ(t.size(), 7u);
  EXPECT_EQ(t[3], "");
  EXPECT_EQ(t[5], "");
  for (const Glyph& g : Glyphs(rig)) EXPECT_NE(g.y, 20 + 2 * 8 + 4);  // nothing on line 3
}

TEST_F(Writer, AHeadingIsDrawnOnANarrowerPage) {
  // Padded to 20 the heading has 7 trailing blanks, well within the limit of 34; the same heading
  // padded to 51 has 38 and is left out.
  Write(rig, Page(Pad("x", 20), {{2, Pad("  THE HEADING", 20)}}), 0, 20, 1);
  EXPECT_EQ(rig.transcript_lines()[2], "  THE HEADING");
}

TEST_F(Writer, CharactersBeyondLineOneAreNotDrawn) {
  Write(rig, Page(std::string(51, 'a'), {{2, std::string(51, 'b') + "Z"}}), 0, 20, 1);
  for (const Glyph& g : Glyphs(rig)) EXPECT_NE(g.ch, "Z");
  EXPECT_EQ(rig.transcript_lines()[2], std::string(51, 'b'));
}

TEST_F(Writer, ShortLinesAreSpreadToTheRightEdge) {
  // Pitch 16, e = 2: one trailing blank gives n = 8.
  const std::string full(20, 'F');
  const std::string short_line = std::string(19, 'S') + " ";
  Write(rig, Page(full, {{2, short_line}}), 0, 20, 2);
  std::vector<int> xs;
  for (const Glyph& g : Glyphs(rig))
    if (g.y == 20 + 16 + 8) xs.push_back(g.x);
  ASSERT_EQ(xs.size(), 20u);
  const int x0 = 16;
  EXPECT_EQ(xs[0], x0);
  // Each character from the second on moves 2 pixels per column until the 16 pixels of the blank
  // are used up at column 8. Column 2 stands at 16 + 16 + 4 = 36, and column 19 at 16 + 288 + 16 =
  // 320, where a full line has its twentieth.
  for (int i = 2; i <= 20; ++i) {
    const int shift = i <= 8 ? 2 * i : 16;
    EXPECT_EQ(xs[static_cast<std::size_t>(i - 1)], x0 + (i - 1) * 16 + shift) << i;
  }
  // The last visible character ends where a full line's last one does.
  EXPECT_EQ(xs[18] + 16, x0 + 19 * 16 + 16);
}

TEST_F(Writer, LinesOfFiveToThirtyFourTrailingBlanksAreNotSpread) {
  // Fifteen trailing blanks: the line is still drawn, blanks included, but every column keeps its
  // plain place.
  Write(rig, Page(std::string(20, 'F'), {{2, Pad("SHORT", 20)}}), 0, 20, 2);
  std::vector<int> xs;
  for (const Glyph& g : Glyphs(rig))
    if (g.y == 20 + 16 + 8) xs.push_back(g.x);
  ASSERT_EQ(xs.size(), 20u);
  for (int i = 1; i <= 20; ++i) EXPECT_EQ(xs[static_cast<std::size_t>(i - 1)], 16 + (i - 1) * 16);
}

TEST_F(Writer, PitchBelowEightIsDrawnUnstretched) {
  int pitch = 0;
  std::vector<int> xs;
  Rig cga("", Adapter::CGA, {"OutTextXY"});
  cga.run([&] {
    EnterGraphics(CGA, CGAC0);
    SetTextStyle(SmallFont, HorizDir, 7);
    pitch = TextWidth("W");
    STRARRAYTYPE page = Page(std::string(30, 'W'), {{2, std::string(28, 'a') + "  "}});
    int x = 0, y = 8, r = 0, b = 0;
    graphwindwrite(page, x, y, r, b, false, true, 0);
  });
  // The case holds only for a pitch below 8, and the pitch depends on the font, so it is measured
  // in the run.
  if (pitch >= 8) GTEST_SKIP() << "the Small font's pitch on CGA is " << pitch;
  for (const Glyph& g : Glyphs(cga)) xs.push_back(g.x);
  ASSERT_EQ(xs.size(), 90u);  // lines 1 to 3
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(xs[static_cast<std::size_t>(30 + i - 1)], xs[static_cast<std::size_t>(i - 1)]);
}

TEST_F(Writer, PitchOfALowerCaseIInTheMirrorPages) {
  // 8 x 8 font at size 2: width("i") = 16, so the pitch is 16 + 3.
  Write(rig, Page("in" + std::string(8, 'x')), 10, 20, 2, false, 2);
  const auto g = Glyphs(rig);
  ASSERT_GE(g.size(), 2u);
  EXPECT_EQ(g[1].x - g[0].x, 19);
  // A second rig keeps these glyphs apart from those of the first page.
  Rig upper{"", Adapter::VGA, {"OutTextXY"}};
  Write(upper, Page("In" + std::string(8, 'x')), 10, 20, 2, false, 2);
  EXPECT_EQ(Glyphs(upper)[1].x - Glyphs(upper)[0].x, 16);
}

TEST_F(Writer, LeftEdgeZeroWithATopIsNotCentred) {
  const Window w = Write(rig, Page(Pad("x", 10)), 0, 20);
  EXPECT_EQ(w.left, 0);
  EXPECT_EQ(w.top, 20);
}

TEST_F(Writer, BothZeroCentresTheWindow) {
  const Window w = Write(rig, Page(Pad("x", 10), {{3, "y"}}), 0, 0, 2);
  // textwide 160, pitch 16, 4 lines laid out.
  EXPECT_EQ(w.left, Round((639 - 160) / 2.0) - 16);
  // With the numbers put in, left is 240 - 16 = 224 and top is 216. Top counts three of the four
  // lines; the empty fourth is the 16 added to bottom, giving 279.
  EXPECT_EQ(w.top, Round((479 - 16 * 3) / 2.0));
  EXPECT_EQ(w.right, 639 - w.left);
  EXPECT_EQ(w.bottom, 479 - w.top + 16);
}

TEST_F(Writer, DrawsTheDoubleFrameInYellowOnBlue) {
  Write(rig, Page(Pad("x", 10)), 40, 30, 2, true);
  const auto calls = rig.calls();
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "SetBkColor 1");
  EXPECT_EQ(calls[1], "SetColor 14");
  EXPECT_EQ(calls[2], "Rectangle 40 30 232 62");
  EXPECT_EQ(calls[3], "Rectangle 36 28 236 64");  // w = 2: 4 out left and right, 2 above and below
}

TEST_F(Writer, DrawingTwiceDrawsTwice) {
  STRARRAYTYPE page = Page(Pad("x", 10));
  rig.run([&] {
    EnterGraphics(VGA, VGAHi);
    SetTextStyle(DefaultFont, HorizDir, 2);
    WindowEdges edges{5, 5, 0};
    PageWindows windows;
    windows.final = true;
    screenwrap(page, edges, windows);
    screenwrap(page, edges, windows);
  });
  // Two lines of 10 characters, drawn twice.
  EXPECT_EQ(Glyphs(rig).size(), 40u);
}

struct KeyCase {
  const char* keys;
  char ch;
  bool flag_before, flag_after;
};

// An arrow and its scan letter return the same character, so the flag tells them apart: {right}
// sets it and {down} clears it, while a typed M or p leaves it alone. Typed letters come back as
// capitals.
TEST(KeyStep, ExtendedKeysBecomeScanCodesAndArrowsMoveTheFlag) {
  const KeyCase cases[] = {
      {"{right}", 'M', false, true},  {"{right}", 'M', true, true},  {"{down}", 'P', true, false},
      {"{up}", 'H', true, true},      {"M", 'M', false, false},      {"p", 'P', true, true},
      {"h", 'H', false, false},       {"{pgdn}", 'Q', false, false}, {"{ins}", 'R', true, true},
      {"{left}", 'K', false, false},  {"q", 'Q', false, false},      {"{enter}", 13, true, true},
  };
  for (const KeyCase& c : cases) {
    Rig rig(c.keys);
    bool flag = c.flag_before;
    // No case expects 0, so a step that returned no key would fail the comparison.
    char ch = 0;
    rig.run([&] { ch = KeyStep(flag); });
    EXPECT_EQ(ch, c.ch) << c.keys;
    EXPECT_EQ(flag, c.flag_after) << c.keys;
  }
}

}  // namespace
}  // namespace qm::test
