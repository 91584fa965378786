// SPDX-License-Identifier: GPL-3.0-or-later
// Where the mystery sequence puts its pictures on the 640 x 480 and 320 x 200
// screens: the halves of the three passes, the long photon's walk, the
// stopped and raised halves with their arrows and labels, the counter and
// its way up to the lower half.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime.h"
#include "tests/mystery_support.h"
#include "tests/rig.h"

namespace qm::test {
namespace {

using namespace mys;
using XY = std::pair<int, int>;

struct Put {
  XY at;
  std::size_t call;  // index in the calls
};

// The PutImage calls from `from` on.
std::vector<Put> Puts(const Calls& calls, std::size_t from) {
  std::vector<Put> v;
  for (std::size_t i = from; i < calls.size(); ++i) {
    int x = 0, y = 0;
    char mode[8] = {};
    if (std::sscanf(calls[i].c_str(), "PutImage %d %d %7s", &x, &y, mode) == 3)
      v.push_back({{x, y}, i});
  }
  return v;
}

std::vector<XY> At(const std::vector<Put>& puts, std::size_t from, std::size_t count) {
  std::vector<XY> v;
  for (std::size_t i = from; i < from + count && i < puts.size(); ++i) v.push_back(puts[i].at);
  return v;
}

std::vector<std::string> Slice(const Calls& calls, std::size_t from, std::size_t count) {
  if (from >= calls.size()) return {};
  return {calls.begin() + static_cast<std::ptrdiff_t>(from),
          calls.begin() + static_cast<std::ptrdiff_t>(std::min(calls.size(), from + count))};
}

std::size_t FindFrom(const Calls& calls, const std::string& prefix, std::size_t from) {
  for (std::size_t i = from; i < calls.size(); ++i)
    if (calls[i].rfind(prefix, 0) == 0) return i;
  return calls.size();
}

int CountIn(const Calls& calls, const std::string& call, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from; i < to && i < calls.size(); ++i) n += calls[i] == call;
  return n;
}

struct Geometry {
  Adapter adapter;
  int d;
  const char* name;
  // Pass 1, in phase: U1, L1 at steps 1 and 61, and at 62 after the pass.
  XY u1_1, l1_1, u1_61, l1_61, u1_62, l1_62;
  // Pass 2, out of phase: U2, L2 at steps 1 and 62, U2 raised.
  XY u2_1, l2_1, u2_62, l2_62, u2r_62;
  std::vector<std::string> label1;  // arrow and "cancels here only"
  // The long photon: its slide box and wall segment, the walk's first and
  // last steps, the halves stopped at step 45 and the raised upper one.
  std::string right_clear, plate, slide_box, slide_wall;
  XY walk1_up, walk1_low, walk45_up, walk45_low, u3r_45;
  std::vector<std::string> label2;  // arrow and "photon out of phase"
  // The counter: the clear right of the wall, the plate, the box, its image.
  std::vector<std::string> counter;
  XY counter_start, counter_end;
  int counter_dy;  // per move; 7 moves of -7 * d pixels across
};

const Geometry kVga{
    Adapter::VGA, 2, "VGA",
    {315, 98}, {315, 146}, {435, 119}, {435, 125}, {437, 119}, {437, 124},
    {315, 99}, {315, 146}, {419, 165}, {437, 168}, {419, 141},
    {"Line 469 241 469 193", "OutTextXY 461 188 \"^\"", "OutTextXY 349 241 \"cancels\"",
     "OutTextXY 349 265 \"  here \"", "OutTextXY 349 289 \"  only \""},
    "SetViewPort 319 0 559 431 1", "Line 484 0 484 408", "SetViewPort 225 119 307 157 1",
    "Line 311 119 311 157",
    {315, 99}, {315, 146}, {409, 157}, {403, 162}, {409, 133},
    {"SetWriteMode 1", "Line 448 241 448 193", "SetColor 14", "OutTextXY 440 193 \"^\"",
     "SetColor 14", "OutTextXY 320 289 \" out of  \"", "SetColor 14",
     "OutTextXY 320 313 \"  phase    \"", "SetColor 14", "OutTextXY 304 265 \"  photon\""},
    {"SetViewPort 331 0 639 479 1", "ClearViewPort", "SetViewPort 0 0 639 479 1",
     "Line 484 0 484 408", "SetLineStyle 0 0 1", "Line 491 186 571 186", "Line 491 210 571 210",
     "Line 491 186 491 210", "Line 571 186 571 210", "SetLineStyle 0 0 3",
     "GetImage 491 186 571 210"},
    {491, 186}, {393, 158}, -4};

const Geometry kCga{
    Adapter::CGA, 1, "CGA",
    {157, 41}, {157, 61}, {217, 50}, {217, 52}, {218, 50}, {218, 52},
    {157, 41}, {157, 61}, {209, 69}, {218, 70}, {209, 59},
    {"Line 234 100 234 80", "OutTextXY 230 78 \"^\"", "OutTextXY 174 100 \"cancels\"",
     "OutTextXY 174 110 \"  here \"", "OutTextXY 174 120 \"  only \""},
    "SetViewPort 159 0 279 179 1", "Line 241 0 241 187", "SetViewPort 112 50 195 66 1",
    "Line 155 50 155 66",
    {157, 42}, {157, 61}, {204, 66}, {201, 68}, {204, 56},
    // On this screen "photon" and "out of" are drawn in colour 15.
    {"SetWriteMode 1", "Line 223 100 223 80", "SetColor 14", "OutTextXY 219 80 \"^\"",
     "SetColor 15", "OutTextXY 159 120 \" out of  \"", "SetColor 14",
     "OutTextXY 159 130 \"  phase    \"", "SetColor 15", "OutTextXY 151 110 \"  photon\""},
    {"SetViewPort 165 0 319 199 1", "ClearViewPort", "SetViewPort 0 0 319 199 1",
     "Line 241 0 241 187", "SetLineStyle 0 0 1", "Line 245 78 285 78", "Line 245 88 285 88",
     "Line 245 78 245 88", "Line 285 78 285 88", "SetLineStyle 0 0 3",
     "GetImage 245 78 285 88"},
    {245, 78}, {196, 64}, -2};

// Every step of a pass puts both halves and takes them away again: 4 puts.
constexpr std::size_t kPass = 61 * 4;

TEST(MysteryPositions, HalvesArrowsLabelsAndTheCounter) {
  for (const Geometry& g : {kVga, kCga}) {
    SCOPED_TRACE(g.name);
    ProgramRun run(kChoice4 + kMystery + kClose, g.adapter);
    ASSERT_EQ(run.result.how, RunResult::Ended);
    const Calls& calls = run.calls;
    const auto prompts = Prompts(calls, g.adapter);
    ASSERT_EQ(prompts.size(), kPages.size());
    auto page = [&](int number) {
      for (std::size_t i = 0; i < kPages.size(); ++i)
        if (kPages[i] == number) return prompts[i].at;
      return calls.size();
    };
    const std::vector<Put> puts = Puts(calls, prompts[0].at);

    // Pass 1: the halves start in front of the holes and close in; after the
    // pass they stand at step 62 while page 17 is read.
    EXPECT_EQ(At(puts, 0, 4), (std::vector<XY>{g.u1_1, g.l1_1, g.u1_1, g.l1_1}));
    EXPECT_EQ(At(puts, 240, 4), (std::vector<XY>{g.u1_61, g.l1_61, g.u1_61, g.l1_61}));
    EXPECT_EQ(At(puts, kPass, 4), (std::vector<XY>{g.u1_62, g.l1_62, g.u1_62, g.l1_62}));
    EXPECT_EQ(puts[kPass].call, page(17) + 1);  // right after page 17 is drawn
    EXPECT_GT(puts[kPass + 2].call, page(17) + 2);

    // Pass 2: the halves stop out of phase, the upper one is raised after
    // page 19, and the arrow and the label follow at once.
    const std::size_t p2 = kPass + 4;
    EXPECT_EQ(At(puts, p2, 2), (std::vector<XY>{g.u2_1, g.l2_1}));
    EXPECT_EQ(At(puts, p2 + kPass, 4), (std::vector<XY>{g.u2_62, g.l2_62, g.u2_62, g.u2r_62}));
    EXPECT_GT(puts[p2 + kPass + 2].call, page(19));
    EXPECT_EQ(Slice(calls, puts[p2 + kPass + 3].call + 1, 5), g.label1);

    // The long photon: the right half of the screen cleared and the plate
    // drawn thick before page 36; a slide of 251 frames; then the walk from
    // the holes to the plate, 4 puts a step, paused at step 45.
    const std::size_t clear = FindFrom(calls, g.right_clear, page(22));
    ASSERT_LT(clear, page(36));
    EXPECT_EQ(Slice(calls, clear + 3, 2), (std::vector<std::string>{"SetLineStyle 0 0 3", g.plate}));
    const std::size_t w = p2 + kPass + 4;
    EXPECT_EQ(CountIn(calls, g.slide_box, page(37), puts[w].call), 251);
    EXPECT_EQ(CountIn(calls, g.slide_wall, page(37), puts[w].call), 251);
    EXPECT_EQ(At(puts, w, 2), (std::vector<XY>{g.walk1_up, g.walk1_low}));
    const std::size_t w45 = w + 44 * 4;
    EXPECT_EQ(At(puts, w45, 4),
              (std::vector<XY>{g.walk45_up, g.walk45_low, g.walk45_up, g.walk45_low}));
    EXPECT_EQ(calls[puts[w45 + 1].call + 1].rfind("ReadKey", 0), 0u);  // the pause
    EXPECT_EQ(calls[puts[w45 + 2].call - 1].rfind("SetColor 15", 0), 0u);

    // The long halves stopped where the walk paused, the label, page 225,
    // the upper half raised with page 226.
    const std::size_t lp = w + 45 * 4;
    EXPECT_EQ(At(puts, lp, 4),
              (std::vector<XY>{g.walk45_up, g.walk45_low, g.walk45_up, g.u3r_45}));
    EXPECT_EQ(Slice(calls, puts[lp + 1].call + 1, g.label2.size()), g.label2);
    EXPECT_LT(puts[lp + 1].call, page(225));
    EXPECT_GT(puts[lp + 2].call, page(226));

    // The counter after page 23, in XOR mode.
    const std::size_t counter = FindFrom(calls, g.counter[0], page(23));
    EXPECT_EQ(Slice(calls, counter, g.counter.size()), g.counter);

    // Pass 3: the long halves stand just after the holes, toggled once a
    // step: visible after step 15.
    const std::size_t p3 = lp + 4;
    for (std::size_t i = 0; i < 15; ++i)
      ASSERT_EQ(At(puts, p3 + 2 * i, 2), (std::vector<XY>{g.u1_1, g.l1_1})) << i;

    // The catch: the drawn counter is replaced by its image, which then
    // moves 7 times, up and to the left, to stand by the lower half.
    const std::size_t c = p3 + 30;
    std::vector<XY> expected = {g.counter_start, g.counter_start};
    for (int i = 1; i <= 7; ++i) {
      const auto [x, y] = g.counter_start;
      expected.push_back({x - 7 * g.d * (i - 1), y + g.counter_dy * (i - 1)});
      expected.push_back({x - 7 * g.d * i, y + g.counter_dy * i});
    }
    EXPECT_EQ(At(puts, c, 16), expected);
    EXPECT_EQ(expected.back(), g.counter_end);
    EXPECT_LT(puts[c + 15].call, page(24));
    // Then the flicker of the halves after page 25.
    EXPECT_GT(puts[c + 16].call, page(25));
    EXPECT_EQ(puts[c + 16].at, g.u1_1);
  }
}

TEST(MysteryPositions, CounterStepsOnThe350LineScreen) {
  // Three pixels up a move, and as many moves as on the other screens.
  ProgramRun run(kChoice4 + kIntro + kPass1 + kPass2 + kWalk + kLong + kPass3 + "{up*7}", Adapter::EGA,
              {"PutImage", "GetImage"});
  ASSERT_EQ(run.result.how, RunResult::Waiting);  // at page 24
  std::size_t counter = run.calls.size();
  for (std::size_t i = 0; i < run.calls.size(); ++i)
    if (run.calls[i] == "GetImage 491 136 571 154") counter = i;
  ASSERT_LT(counter, run.calls.size());
  const std::vector<Put> puts = Puts(run.calls, counter);
  std::vector<XY> expected = {{491, 136}, {491, 136}};
  for (int i = 1; i <= 7; ++i) {
    expected.push_back({491 - 14 * (i - 1), 136 - 3 * (i - 1)});
    expected.push_back({491 - 14 * i, 136 - 3 * i});
  }
  EXPECT_EQ(At(puts, 30, expected.size()), expected);  // after pass 3's 15 steps
  EXPECT_EQ(puts.size(), 30 + expected.size());
}

}  // namespace
}  // namespace qm::test
