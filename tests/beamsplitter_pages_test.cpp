// SPDX-License-Identifier: GPL-3.0-or-later
// The mirror demonstration's pages: the lines quoted for each page, the
// widths the two windows lay them out on, and that every text line is one
// the writer draws.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "beamsplitter/mirror_pages.h"

namespace qm::test {
namespace {

using qm::mirror::Page;
using qm::mirror::TextWindow;
namespace pages = qm::mirror::pages;

// Checks the mirror demonstration's page constants as plain data, without starting the program or
// drawing anything. A table pairs each quoted page with its expected window, fill and outer text
// lines, and two tests walk it: one compares those values, the other measures every line against
// the window's width and a limit on trailing blanks. Two small helpers that look for blanks serve
// these walks. The other tests compare chosen lines in full and measure the page for small
// screens. The tests only read constants, so their order does not matter.
struct Quoted {
  const char* name;
  // A reference, so a row looks at the page constant itself and must be bound to an object that
  // outlives the table.
  const Page& page;
  TextWindow window;
  int fill;
  std::string_view first, last;  // the last text line (not a trailing blank line)
};

const Quoted kQuoted[] = {
    {"menu", pages::kMenu, TextWindow::Bottom, 56,
     "MAKE A SELECTION                                 ",
     "                        PRESS 1 or 2 or  Quit    "},
    {"P1", pages::kP1, TextWindow::Left, 31, "The 2 wave shapes   ", "are larger.        "},
    {"P2", pages::kP2, TextWindow::Bottom, 56,
     "With separations of this size it is possible to  ",
     "action---------                PRESS ENTER       "},
    {"P3", pages::kP3, TextWindow::Left, 55, "The 2 probability   ", "one left or right, "},
    {"P4", pages::kP4, TextWindow::Bottom, 56,
     "the same effects would be obtained.  The final   ",
     "2 slit experiment shown earlier. PRESS SPACE     "},
    {"P5", pages::kP5, TextWindow::Bottom, 56,
     "To see this pattern you will have to tip the     ",
     "the Num Lock light is off. Then PRESS RIGHT ARROW"},
    {"P6", pages::kP6, TextWindow::Left, 55, "You can see the low ", "portion of the wave"},
    {"P7", pages::kP7, TextWindow::Bottom, 55,
     "vanishes when the low photon is detected. This   ",
     "With detection?  Pattern disappears. PRESS ENTER "},
    {"P8", pages::kP8, TextWindow::Left, 55, "To stress the queer ", "to catch the upper  "},
    {"P9", pages::kP9, TextWindow::Bottom, 55,
     "wave as a photon. This additional little test was",
     "The photon is wave or particle-not both.   SPACE "},
    {"P10", pages::kP10, TextWindow::Left, 55, "You can see the new ", "scientists and fict-"},
    {"P11", pages::kP11, TextWindow::Bottom, 55,
     "ion people would also agree that the new Pockels ",
     "take place.                          PRESS ENTER "},
    {"P12", pages::kP12, TextWindow::Left, 55, "To demonstrate this ", "Pockels cell.       "},
    {"P13", pages::kP13, TextWindow::Bottom, 55,
     "                                                 ",
     "results are as the second Pockels cell moves up. "},
    {"P14", pages::kP14, TextWindow::Left, 55, "You will notice that", "photons evaporate or"},
    {"P15", pages::kP15, TextWindow::Bottom, 55,
     "will both be detected?  Modern physicists will   ",
     "might not leave the wave hanging there.     ENTER"},
    {"P16", pages::kP16, TextWindow::Left, 55, "However, an attempt ", "hope. Recently there"},
    {"P17", pages::kP17, TextWindow::Bottom, 55,
     "have been reports of experiments in which the    ",
     "will not now be discussed.            PRESS SPACE"},
    {"P18", pages::kP18, TextWindow::Bottom, 56,  // the cell's name spelt as a name
     "We halt here only to show you that the Pockels   ",
     "with sound waves.              PRESS SPACE       "},
    {"P19", pages::kP19, TextWindow::Bottom, 56,
     "                                                 ",
     "                             PRESS ENTER         "},
    {"P20", pages::kP20, TextWindow::Bottom, 56,
     "The photo plate is now facing the screen and you ",
     "                             PRESS RIGHT ARROW.  "},
    {"P21", pages::kP21, TextWindow::Left, 17, "Now in preparing for", "by a polarized film."},
    {"P22", pages::kP22, TextWindow::Bottom, 56,
     "The Pockels cell and the detector not only will  ",
     "To start this action.         PRESS ENTER        "},
};

// Measures from the last character that is not a blank: "ab  " has size 4 and its last letter at
// 1, so 4 - 1 - 1 = 2. An all-blank line counts in full, and an empty one gives 0.
std::size_t TrailingBlanks(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? line.size() : line.size() - end - 1;
}

bool Blank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

TEST(MirrorPages, QuotedLinesWindowsAndFills) {
  for (const Quoted& q : kQuoted) {
    SCOPED_TRACE(q.name);
    const Page& p = q.page;
    EXPECT_EQ(p.window, q.window);
    EXPECT_EQ(p.fill, q.fill);
    // Must be an ASSERT, because front() and the indexing below need a page that has lines. A
    // wrong count ends the test, leaving later rows unchecked.
    ASSERT_EQ(p.lines.size(), q.window == TextWindow::Left ? 19u : 5u);
    EXPECT_EQ(p.lines.front(), q.first);
    std::size_t last = p.lines.size() - 1;
    while (last > 0 && Blank(p.lines[last])) --last;
    EXPECT_EQ(p.lines[last], q.last);
  }
}

// A left page is set on the 20 characters of its line 1, a bottom page on
// 49: a longer line loses its end, and on a bottom page a line with more
// than 34 trailing blanks is not drawn at all.
TEST(MirrorPages, LinesFitTheirWindowAndAreDrawn) {
  for (const Quoted& q : kQuoted) {
    SCOPED_TRACE(q.name);
    const std::size_t width = q.window == TextWindow::Left ? 20 : 49;
    if (q.window == TextWindow::Left) {
      EXPECT_EQ(q.page.lines.front().size(), width);
    }
    for (std::string_view line : q.page.lines) {
      SCOPED_TRACE(std::string(line));
      if (q.window == TextWindow::Left) {
        EXPECT_LE(line.size(), width);
        // Left lines after the first may be 19 or 20 long, while bottom lines have no such leeway.
        EXPECT_GE(line.size(), width - 1);
      } else {
        EXPECT_EQ(line.size(), width);
      }
      // Blank lines are exempt, since 49 blanks would exceed the limit with no text to lose. For
      // other lines the limit can only fail on bottom pages, where text must reach at least column
      // 15 (49 - 34); a 20-character line with any text has at most 19 trailing blanks.
      if (!Blank(line)) {
        EXPECT_LE(TrailingBlanks(line), 34u);
      }
    }
  }
}

TEST(MirrorPages, PagesGivenInFull) {
  const std::string b49(49, ' ');
  EXPECT_EQ(pages::kP13.lines[0], b49);
  EXPECT_EQ(pages::kP13.lines[1], b49);
  EXPECT_EQ(pages::kP13.lines[2], "Slowly press the UP ARROW KEY and watch what the ");
  EXPECT_EQ(pages::kP13.lines[4], b49);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pages::kP19.lines[static_cast<std::size_t>(i)], b49);
  EXPECT_EQ(pages::kP22.lines[4], b49);
  EXPECT_EQ(pages::kP12.lines[18], std::string(20, ' '));
  EXPECT_EQ(pages::kMenu.lines[1], " 1. Run the delayed choice silvered mirror demo  ");
  EXPECT_EQ(pages::kMenu.lines[2], b49);
  EXPECT_EQ(pages::kMenu.lines[3], " 2. Play the fight for photon game.              ");
}

// The page shown below 640 x 480 is a shell page: 52 characters a line, and
// every text line drawn.
TEST(MirrorPages, NeedsVgaPageIsAShellPage) {
  for (std::string_view line : pages::kNeedsVga) {
    SCOPED_TRACE(std::string(line));
    EXPECT_EQ(line.size(), 52u);
    if (!Blank(line)) {
      // With 52 characters a line, text has to reach at least column 18.
      EXPECT_LE(TrailingBlanks(line), 34u);
    }
  }
  EXPECT_NE(std::string(pages::kNeedsVga[0]).find("SILVERED MIRROR"), std::string::npos);
}

}  // namespace
}  // namespace qm::test
