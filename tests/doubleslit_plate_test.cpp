// SPDX-License-Identifier: GPL-3.0-or-later
// The plate turn and its band pattern, and the keys of the plate's page.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "doubleslit/plate.h"
#include "doubleslit/apparatus.h"
#include "platform/graph.h"
#include "tests/doubleslit_support.h"
#include "tests/rig.h"

namespace qm::test {
namespace {

using namespace ds;
using Calls = std::vector<std::string>;

struct PlateRun {
  PlateRun(Adapter adapter, const std::string& keys, char choice = '2') : rig(keys, adapter) {
    result = rig.run([&] {
      Session s;
      StartUp(s);
      s.windows.yloc1 = GetMaxY() == 479 ? 408 : 187;  // as a double-slit page leaves it
      Drawholes(s.apparatus.x1line, s.windows.yloc1);
      outcome = Photoplate(s.windows, s.apparatus.x1line, choice);
    });
    calls = rig.calls();
    // The turn starts after Drawholes has cut the upper hole.
    const char* upper_hole = adapter == Adapter::CGA ? "Line 155 50 155 45" : "Line 311 120 311 108";
    start = Find(calls, "SetWriteMode 1", Find(calls, upper_hole) + 1);
    bands = Find(calls, "SetWriteMode 0", start);
  }
  Rig rig;
  RunResult result;
  Outcome outcome = Outcome::Repeat;  // Repeat: Photoplate did not return
  Calls calls;
  std::size_t start = npos, bands = npos;  // the turn's and the pattern's first calls
};

struct BandLine {
  int y, style;
  bool operator==(const BandLine&) const = default;
};

// The pattern's horizontal lines with the style each is drawn in.
std::vector<BandLine> Bands(const PlateRun& run, int& right) {
  std::vector<BandLine> v;
  int style = -1;
  for (std::size_t i = run.bands; i < run.calls.size(); ++i) {
    const std::string& c = run.calls[i];
    if (c.rfind("SetViewPort", 0) == 0) break;
    if (c.rfind("SetLineStyle", 0) == 0) style = Args(c)[0];
    if (c.rfind("Line ", 0) == 0) {
      const auto a = Args(c);
      EXPECT_EQ(a[1], a[3]);
      right = a[2];
      v.push_back({a[1], style});
    }
  }
  return v;
}

TEST(Photoplate, TurnsTheEdgeOnPlateIntoARectangle) {
  struct Case {
    Adapter adapter;
    int steps;
    std::vector<std::string> first, last;  // the removal and first outline; the last outline
  };
  const Case cases[] = {
      {Adapter::VGA, 24,
       {"Line 484 0 484 408", "Line 485 0 485 408", "Line 484 24 484 384", "Line 484 24 485 0",
        "Line 484 384 485 408"},
       {"Line 533 0 533 408", "Line 484 0 484 408", "Line 484 0 533 0", "Line 484 408 533 408"}},
      {Adapter::CGA, 10,
       {"Line 241 0 241 187", "Line 242 0 242 187", "Line 241 10 241 177", "Line 241 10 242 0",
        "Line 241 177 242 187"},
       {"Line 252 0 252 187", "Line 241 0 241 187", "Line 241 0 252 0", "Line 241 187 252 187"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    PlateRun run(c.adapter, "");
    EXPECT_EQ(run.result.how, RunResult::Waiting);  // at page 6
    ASSERT_NE(run.start, npos);
    for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(run.calls[run.start + 1 + i], c.first[i]);
    EXPECT_EQ(Count(run.calls, "Delay 50", run.start, run.bands), c.steps);
    EXPECT_EQ(Count(run.calls, "KeyPressed 0", run.start, run.bands), c.steps - 1);
    for (std::size_t i = 0; i < c.last.size(); ++i)
      EXPECT_EQ(run.calls[run.bands - 5 + i], c.last[i]);  // then its Delay
  }
}

TEST(Photoplate, BandLinesOnBothScreens) {
  {
    PlateRun run(Adapter::VGA, "");
    int right = 0;
    const auto lines = Bands(run, right);
    EXPECT_EQ(right, 532);  // one pixel left of the moving edge
    ASSERT_EQ(lines.size(), 5u * 16 + 1);
    std::set<int> dashed, dotted;
    for (std::size_t i = 0; i < 16; ++i) (lines[i].style == DashedLn ? dashed : dotted).insert(lines[i].y);
    EXPECT_EQ(dashed, (std::set<int>{-7, 59, 62, 63, 65, 66, 67}));
    EXPECT_EQ(dotted, (std::set<int>{43, 52, 55, 69, 72, 75, 81}));
    // Each band starts on the previous band's centre line, in its own style:
    // 2 solid, 3 dashed, then dotted; the sixth draws only that line.
    const BandLine starts[] = {{65, SolidLn}, {137, DashedLn}, {209, DottedLn}, {281, DottedLn},
                               {353, DottedLn}};
    for (int b = 0; b < 5; ++b) EXPECT_EQ(lines[16 * (b + 1)], starts[b]) << "band " << b + 2;
    EXPECT_EQ(lines.back().y, 353);
    // Band 2, the central one: solid core, dotted edges.
    for (std::size_t i = 16; i < 32; ++i) {
      const int j = i == 16 ? 1 : static_cast<int>((i - 17) / 2) + 2;
      EXPECT_EQ(lines[i].style, j >= 6 ? DottedLn : SolidLn) << "line " << i;
    }
  }
  {
    PlateRun run(Adapter::CGA, "");
    int right = 0;
    const auto lines = Bands(run, right);
    EXPECT_EQ(right, 251);
    ASSERT_EQ(lines.size(), 6u * 16 + 1);
    std::set<int> band1;
    for (std::size_t i = 0; i < 16; ++i) band1.insert(lines[i].y);
    EXPECT_EQ(band1, (std::set<int>{-3, 19, 22, 23, 24, 25, 27, 28, 29, 30, 31, 33}));
    for (const BandLine& l : lines) EXPECT_EQ(l.style, SolidLn);
    EXPECT_EQ(lines.back().y, 177);
  }
}

TEST(Photoplate, AWaitingKeyStopsTheTurnAndEndsThePage) {
  struct Case {
    std::string keys;
    int min_steps, max_steps;  // turn steps made
  };
  // A key typed ahead still allows one step; one typed during the turn stops
  // it part way.
  for (const Case& c : {Case{" ", 1, 1}, Case{"{wait 700} ", 2, 20}, Case{"{wait 700}q", 2, 20}}) {
    SCOPED_TRACE(c.keys);
    PlateRun run(Adapter::VGA, c.keys);
    EXPECT_EQ(run.result.how, RunResult::Ended);
    const int steps = Count(run.calls, "Delay 50", run.start, run.bands);
    EXPECT_GE(steps, c.min_steps);
    EXPECT_LE(steps, c.max_steps);
    EXPECT_EQ(Count(run.calls, "KeyPressed 1", run.start, run.bands), 1);
    int right = 0;
    Bands(run, right);
    EXPECT_EQ(right, 484 + 2 * steps);  // the pattern over the width reached
    EXPECT_EQ(run.outcome, c.keys.back() == 'q' ? Outcome::Quit : Outcome::Done);
    EXPECT_EQ(Count(run.calls, "ReadKey", 0, run.calls.size()), 1);  // the page's wait
  }
}

TEST(Photoplate, PageKeys) {
  struct Case {
    std::string keys;
    bool ends;
    Outcome outcome;
  };
  // PgDn's scan code reads as Q.
  for (const Case& c : {Case{"{wait 2000}{pgdn}", true, Outcome::Quit},
                        Case{"{wait 2000}{right}{enter}x", false, Outcome::Repeat},
                        Case{"{wait 2000}{right}Q", true, Outcome::Quit}}) {
    SCOPED_TRACE(c.keys);
    PlateRun run(Adapter::VGA, c.keys);
    EXPECT_EQ(run.result.how, c.ends ? RunResult::Ended : RunResult::Waiting);
    if (c.ends) {
      EXPECT_EQ(run.outcome, c.outcome);
    }
    EXPECT_EQ(Count(run.calls, "Delay 50", run.start, run.bands), 24);
  }
}

TEST(Photoplate, Choice3KeepsThePlateLine) {
  // Without the waves' plate picture (choice 3) the edge-on line is not
  // XORed away first.
  PlateRun run(Adapter::VGA, "", '3');
  EXPECT_EQ(run.calls[run.start + 1], "Line 485 0 485 408");
}

}  // namespace
}  // namespace qm::test
