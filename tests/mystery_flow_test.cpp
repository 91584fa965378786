// SPDX-License-Identifier: GPL-3.0-or-later
// The mystery with photons only from the menu to the closing page: the pages
// and their keys, the Q exits, the keys the waits ignore, the final wait
// after a key typed ahead, the flicker, and a second run in one session.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "doubleslit/mystery.h"
#include "platform/runtime.h"
#include "tests/mystery_support.h"
#include "tests/rig.h"

namespace qm::test {
namespace {

using namespace mys;

std::vector<std::string> Texts(const std::vector<Prompted>& v) {
  std::vector<std::string> t;
  for (const Prompted& p : v) t.push_back(p.prompt);
  return t;
}

std::vector<int> FirstPages(std::size_t count) {
  return {kPages.begin(), kPages.begin() + static_cast<std::ptrdiff_t>(count)};
}

// The tail of v, its last `count` entries.
std::vector<std::string> Tail(const std::vector<std::string>& v, std::size_t count) {
  if (v.size() < count) return v;
  return {v.end() - static_cast<std::ptrdiff_t>(count), v.end()};
}

std::size_t FindFrom(const Calls& calls, const std::string& prefix, std::size_t from) {
  for (std::size_t i = from; i < calls.size(); ++i)
    if (calls[i].rfind(prefix, 0) == 0) return i;
  return calls.size();
}

struct Screen {
  Adapter adapter;
  int d;
  const char* name;
  std::string catch_keys;  // Up presses that move the counter all the way
  std::string shell_window;  // the shell's page window cleared at the end
  std::string full;          // the full-screen viewport
};
const Screen kVga{Adapter::VGA, 2, "VGA", "{up*7}", "SetViewPort 0 20 ", "SetViewPort 0 0 639 479 1"};
const Screen kCga{Adapter::CGA, 1, "CGA", "{up*7}", "SetViewPort 0 8 ", "SetViewPort 0 0 319 199 1"};
const Screen kEga{Adapter::EGA, 2, "EGA", "{up*7}", "SetViewPort 0 15 ", "SetViewPort 0 0 639 349 1"};

std::string Script(const Screen& s) {
  return kIntro + kPass1 + kPass2 + kWalk + kLong + kPass3 + s.catch_keys + kCollapse;
}

TEST(MysteryFlow, Choice4RunsToTheClosingPage) {
  for (const Screen& s : {kVga, kCga, kEga}) {
    SCOPED_TRACE(s.name);
    ProgramRun run(kChoice4 + Script(s) + kClose, s.adapter);
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(run.result.exit_code, 0);
    const auto prompts = Prompts(run.calls, s.adapter);
    EXPECT_EQ(Texts(prompts), PromptsOf(kPages));
    EXPECT_EQ(FirstLines(run.rig), FirstLinesOf(kPages));
    EXPECT_EQ(ShellPages(run.rig), 2);  // the introduction and the closing page

    // The 640-wide screens pace the steps, emission frames, slide and walk
    // with 10 ms delays (pass 3 stops at step 15); the 320-wide one has none.
    // Every screen has the counter's tick at the catch.
    int delays = 0;
    for (std::size_t i = prompts.front().at; i < prompts.back().at; ++i)
      delays += run.calls[i].rfind("Delay", 0) == 0;
    EXPECT_EQ(delays, (s.d == 2 ? 2 * 61 + 14 + 3 * 83 + 251 + 45 : 0) + 1);

    // After page 251 the shell's window and then the whole screen are
    // cleared, and the shell's closing page follows.
    ASSERT_FALSE(prompts.empty());
    const std::size_t key = FindFrom(run.calls, "ReadKey 13", prompts.back().at);
    ASSERT_LT(key + 5, run.calls.size());
    EXPECT_EQ(run.calls[key + 1].rfind(s.shell_window, 0), 0u) << run.calls[key + 1];
    EXPECT_EQ(run.calls[key + 2], "ClearViewPort");
    EXPECT_EQ(run.calls[key + 3], s.full);
    EXPECT_EQ(run.calls[key + 4], "ClearViewPort");
    EXPECT_EQ(run.calls[key + 5], "ClearDevice");
  }
}

TEST(MysteryFlow, Choice1RunsItsWholeChain) {
  // Waves (pages 1 to 5), the plate (6), the counter (7 to 13, 88, 135).
  const std::string waves = "{enter}{right}{right*5}{enter} {right}{wait 2000}{right*5}{enter}";
  const std::string plate = "{wait 3000} ";
  const std::string counter =
      "{enter}{right}{right*5}{enter}{right}{up}{enter}{right}{wait 1000}{right*4}{enter}  "
      "{enter}";
  for (const Screen& s : {kVga, kCga}) {
    SCOPED_TRACE(s.name);
    ProgramRun run("{enter}{enter}A1" + waves + plate + counter + Script(s) + kClose, s.adapter,
                {"OutTextXY", "ReadKey"});
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(run.result.exit_code, 0);
    const auto prompts = Texts(Prompts(run.calls, s.adapter));
    EXPECT_EQ(prompts.size(), 15 + kPages.size());
    EXPECT_EQ(Tail(prompts, kPages.size()), PromptsOf(kPages));
    EXPECT_EQ(Tail(FirstLines(run.rig), kPages.size()), FirstLinesOf(kPages));
    EXPECT_EQ(ShellPages(run.rig), 2);
  }
}

// Keys up to the Q, and how many pages have been shown by then.
struct QuitCase {
  std::string keys;
  std::size_t pages;
};

const std::string kTo36 = kIntro + kPass1 + kPass2;
const std::string kToCatch = kTo36 + kWalk + kLong + kPass3 + kCatch7;
const QuitCase kQuits[] = {
    {"", 1},                                                  // page 14
    {"{enter}", 2},                                           // 15
    {kIntro, 3},                                              // 16
    {kIntro + "{right}", 4},                                  // 165
    {kIntro + "{right}{enter}{right*4}", 5},                  // 17: the halves stay
    {kIntro + kPass1 + "{wait 500}{right*4}", 6},             // 18
    {kIntro + kPass1 + "{wait 500}{right*4}{enter}{up}", 8},  // 20
    {kIntro + kPass1 + "{wait 500}{right*4}{enter}{up}{enter}", 9},         // 21
    {kIntro + kPass1 + "{wait 500}{right*4}{enter}{up}{enter}{enter}", 10},  // 22
    {kTo36, 11},                                              // 36, in the walk
    {kTo36 + "{right}", 12},                                  // 37, in the walk
    {kTo36 + kWalk, 13},                                      // 225
    {kTo36 + kWalk + "{enter}{up}", 15},                      // 23
    {kToCatch, 16},                                           // 24
    {kToCatch + "{enter}", 17},                               // 25
    {kToCatch + "{enter}{up}{wait 500}", 18},                 // typed in the flicker: 26
    // The waits whose prompts offer Q)UIT after the up arrow or Enter.
    {kIntro + kPass1 + "{wait 500}{right*4}{enter}", 7},        // 19
    {kTo36 + kWalk + "{enter}", 14},                            // 226
    {kToCatch + "{enter}{up}{wait 500}{enter}", 19},            // 27
    {kToCatch + "{enter}{up}{wait 500}{enter}{up}", 20},        // 28
    {kToCatch + "{enter}{up}{wait 500}{enter}{up}{enter}", 21}, // 251
};

TEST(MysteryFlow, QReturnsAtTheWaitsThatAcceptIt) {
  for (const QuitCase& c : kQuits) {
    SCOPED_TRACE(c.pages);
    ProgramRun run(kChoice4 + c.keys + "Q" + kClose, Adapter::VGA, {"OutTextXY", "ReadKey",
                                                               "ClearDevice", "ClearViewPort"});
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(Texts(Prompts(run.calls, Adapter::VGA)), PromptsOf(FirstPages(c.pages)));
    EXPECT_EQ(ShellPages(run.rig), 2);
    // The sequence returns at once: the shell's closing page clears the
    // screen next, nothing was cleared before it.
    const std::size_t q = FindFrom(run.calls, "ReadKey 81", 0);
    ASSERT_LT(q + 1, run.calls.size());
    EXPECT_EQ(run.calls[q + 1], "ClearDevice");
  }
}

// Keys read after calls[from], an extended key as 256 + its scan code, each
// with the index of the ReadKey that completed it.
std::vector<std::pair<int, std::size_t>> KeysAfter(const Calls& calls, std::size_t from) {
  std::vector<std::pair<int, std::size_t>> v;
  bool extended = false;
  for (std::size_t i = from; i < calls.size(); ++i) {
    if (calls[i].rfind("ReadKey ", 0) != 0) continue;
    const int code = std::stoi(calls[i].substr(8));
    if (!extended && code == 0) {
      extended = true;
      continue;
    }
    v.push_back({extended ? 256 + code : code, i});
    extended = false;
  }
  return v;
}

TEST(MysteryFlow, WaitsIgnoreTheKeysTheyDoNotName) {
  // Each script holds a group of keys that one wait reads and ignores (the
  // wait goes on reading), then a key it takes; the sequence then runs to
  // its end with every page.
  const int kUp = 256 + 72, kRight = 256 + 77;
  const std::string ps2 = "{enter}{up}{enter}{enter}{right}";  // pages 18 to 22
  const std::string tail = kLong + kPass3 + kCatch7 + kCollapse;
  const struct {
    const char* what;
    std::string keys;
    std::size_t page;  // the wait comes after this page (index in kPages) ...
    std::size_t skip;  // ... and after this many keys that answer other waits
    std::vector<int> ignored;
    int taken;
  } cases[] = {
      {"pass 1 steps: the right arrow only",
       kIntro + "{right}{enter}Q{enter} H{up}{right*4}{enter}" + kPass2 + kWalk + tail, 3, 1,
       {'Q', 13, ' ', 'H', kUp}, kRight},
      {"pass 2 steps: also Up or a capital H, not a small h",
       kIntro + kPass1 + "{wait 500}Qh {enter}{up}H{right}{up}" + ps2 + kWalk + tail, 4, 1,
       {'Q', 'h', ' ', 13}, kUp},
      {"page 19: Up, also a small h",
       kIntro + kPass1 + "{wait 500}{right*4}{enter}{right}h{enter}{enter}{right}" + kWalk + tail,
       6, 0, {kRight}, 'h'},
      {"page 37: Enter", kTo36 + "{right} {enter}{right}" + tail, 11, 0, {' '}, 13},
      {"the walk's pause: the right or up arrow or H only",
       kTo36 + "{right}{right}{enter} QMh{up}" + tail, 11, 1, {13, ' ', 'Q', 'M', 'h'}, kUp},
      {"page 226: Up", kTo36 + kWalk + "{enter}{right}{up}{up}" + kPass3 + kCatch7 + kCollapse,
       13, 0, {kRight}, kUp},
      {"the counter: the up arrow or H only",
       kTo36 + kWalk + kLong + kPass3 + "{up*3}hQ{enter}{right}H{up*3}" + kCollapse, 14, 5,
       {'h', 'Q', 13, kRight}, 'H'},
      {"page 27: Up or R", kToCatch + "{enter}{up}{wait 500}{enter}{enter}r{enter}{enter}", 18, 0,
       {13}, 'r'},
      {"page 28: Enter or R", kToCatch + "{enter}{up}{wait 500}{enter}{up}{right}R{enter}", 19, 0,
       {kRight}, 'R'},
      {"page 251: Enter or Space", kToCatch + "{enter}{up}{wait 500}{enter}{up}{enter}{up} ", 20, 0,
       {kUp}, ' '},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramRun run(kChoice4 + c.keys + kClose, Adapter::VGA);
    EXPECT_EQ(run.result.how, RunResult::Ended);
    const auto prompts = Prompts(run.calls, Adapter::VGA);
    ASSERT_EQ(Texts(prompts), PromptsOf(kPages));
    EXPECT_EQ(ShellPages(run.rig), 2);
    const auto keys = KeysAfter(run.calls, prompts[c.page].at);
    ASSERT_GT(keys.size(), c.skip + c.ignored.size());
    for (std::size_t i = 0; i < c.ignored.size(); ++i) {
      const auto [code, at] = keys[c.skip + i];
      EXPECT_EQ(code, c.ignored[i]) << i;
      EXPECT_EQ(run.calls[at + 1].rfind("ReadKey", 0), 0u) << i << ": " << run.calls[at + 1];
    }
    const auto [code, at] = keys[c.skip + c.ignored.size()];
    EXPECT_EQ(code, c.taken);
    EXPECT_NE(run.calls[at + 1].rfind("ReadKey", 0), 0u) << run.calls[at + 1];
  }
}

TEST(MysteryFlow, AKeyWaitingAtAPassEndLeadsToTheFinalWait) {
  // A key typed ahead of the next pass skips the rest; the final wait takes
  // only Enter or Space.
  const struct {
    std::string keys;
    std::size_t pages;
  } cases[] = {
      {kIntro + kPass1 + "xQ{right}{enter}", 5},                    // after pass 1
      {kTo36 + kWalk + kLong + "xQ{up} ", 15},                      // after pass 2
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pages);
    ProgramRun run(kChoice4 + c.keys + kClose, Adapter::VGA, {"OutTextXY", "ReadKey", "KeyPressed"});
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_EQ(Texts(Prompts(run.calls, Adapter::VGA)), PromptsOf(FirstPages(c.pages)));
    EXPECT_EQ(ShellPages(run.rig), 2);
    EXPECT_NE(FindFrom(run.calls, "KeyPressed 1", 0), run.calls.size());
  }
}

TEST(MysteryFlow, FlickerRunsUntilAKeyIsWaitingAndLeavesItForPage26) {
  for (const Screen& s : {kVga, kCga}) {
    SCOPED_TRACE(s.name);
    ProgramRun run(kChoice4 + kToCatch + "{enter}{up}{wait 1000}{enter}{up}{enter}{enter}" + kClose,
                s.adapter, {"OutTextXY", "ReadKey", "KeyPressed", "PutImage", "SetColor"});
    ASSERT_EQ(run.result.how, RunResult::Ended);
    const auto prompts = Prompts(run.calls, s.adapter);
    ASSERT_EQ(prompts.size(), kPages.size());

    // From the Up after page 25 to the first waiting key: rounds of the two
    // halves put at their places after the holes, each followed by a poll.
    const std::size_t up = FindFrom(run.calls, "ReadKey 72", prompts[16].at);
    const std::size_t hit = FindFrom(run.calls, "KeyPressed 1", up);
    ASSERT_LT(hit, prompts[17].at);
    const std::string upper = s.d == 2 ? "PutImage 315 98 XOR" : "PutImage 157 41 XOR";
    const std::string lower = s.d == 2 ? "PutImage 315 146 XOR" : "PutImage 157 61 XOR";
    const std::size_t rounds = (hit - up) / 4;
    ASSERT_EQ((hit - up) % 4, 0u);
    for (std::size_t r = 0; r < rounds; ++r) {
      const std::size_t at = up + 1 + 4 * r;
      ASSERT_EQ(run.calls[at], upper) << r;
      ASSERT_EQ(run.calls[at + 1], "SetColor 15") << r;
      ASSERT_EQ(run.calls[at + 2], lower) << r;
      ASSERT_EQ(run.calls[at + 3], r + 1 == rounds ? "KeyPressed 1" : "KeyPressed 0") << r;
    }
    // The rounds cost drawing time: one second of waiting is a few hundred
    // rounds, not an unpaced spin.
    EXPECT_GE(rounds, 20u);
    EXPECT_LE(rounds, 1000u);
    // The key that stopped the flicker answers page 26.
    EXPECT_EQ(FindFrom(run.calls, "ReadKey", hit), prompts[17].at + 1);
    EXPECT_EQ(run.calls[prompts[17].at + 1], "ReadKey 13");
  }
}

TEST(MysteryFlow, FlickerTakesTheVirtualTimeTheKeyNeedsToCome) {
  ProgramRun run(kChoice4 + kToCatch + "{enter}{up}{wait 1000}{enter}{up}{enter}{enter}" + kClose,
              Adapter::VGA, {"ReadKey", "KeyPressed"});
  ASSERT_EQ(run.result.how, RunResult::Ended);
  // Time stamps of the poll that found the Enter, and of the Up read before
  // it (the answer to page 25).
  std::vector<std::pair<long, std::string>> lines;
  std::istringstream in(run.rig.trace.str());
  for (std::string line; std::getline(in, line);)
    lines.emplace_back(std::stol(line.substr(0, line.find(' '))), line.substr(line.find(' ') + 1));
  long up = -1, hit = -1;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].second == "KeyPressed 1" && hit < 0) {
      hit = lines[i].first;
      for (std::size_t j = i; j-- > 0;)
        if (lines[j].second == "ReadKey 72") {
          up = lines[j].first;
          break;
        }
    }
  }
  ASSERT_GE(up, 0);
  EXPECT_GE(hit - up, 1000);
  EXPECT_LE(hit - up, 1020);
}

// The key that ends the blink is the catch: from then on, through pages 26
// to 251, the lower half stands in front of the counter and the upper half
// is gone, whatever the number of blink rounds, and the counter ticks once.
struct CatchScreen {
  Screen screen;
  Place upper, lower;  // the long halves' corners after the holes
  int platex;          // the plate line (3 pixels wide), right of both halves
};
const CatchScreen kCatchScreens[] = {
    {kVga, {315, 98}, {315, 146}, 484},
    {kEga, {315, 71}, {315, 106}, 484},
    {kCga, {157, 41}, {157, 61}, 241},
};

// Pixels in x0 <= x < x1, y0 <= y < y1 that differ from the background, as
// the top row left of the plate line shows it (pixel 0 on CGA, 1 elsewhere).
int Marked(const Rig& rig, const CatchScreen& c, int x0, int y0, int x1, int y1) {
  const Surface& s = rig.runtime.surface();
  const int background = s.get(c.platex - 5, 0);
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += s.get(x, y) != background;
  return n;
}

TEST(MysteryFlow, TheCatchLeavesTheLowerHalfAndErasesTheUpperOne) {
  for (const CatchScreen& c : kCatchScreens) {
    SCOPED_TRACE(c.screen.name);
    const std::string to25 = kToCatch.substr(0, kToCatch.size() - kCatch7.size()) +
                             c.screen.catch_keys + "{enter}{up}";
    bool odd = false, even = false;  // blink rounds seen
    // The key after the blink is an Up, which page 26 ignores; the script
    // with the rest of the pages stops at page 251.
    for (const char* wait : {"300", "301", "302", "303", "304"}) {
      for (const std::string& tail : {std::string{}, std::string{"{enter}{up}{enter}"}}) {
        SCOPED_TRACE(wait + tail);
        ProgramRun run(kChoice4 + to25 + "{wait " + wait + "}{up}" + tail, c.screen.adapter,
                       {"ReadKey", "KeyPressed", "PutImage", "Sound", "NoSound", "OutTextXY"});
        ASSERT_EQ(run.result.how, RunResult::Waiting);
        const auto prompts = Prompts(run.calls, c.screen.adapter);
        ASSERT_EQ(prompts.size(), tail.empty() ? 18u : kPages.size());

        const std::size_t hit = FindFrom(run.calls, "KeyPressed 1", prompts[16].at);
        ASSERT_LT(hit, prompts[17].at);
        std::size_t rounds = 0;
        for (std::size_t i = prompts[16].at; i < hit; ++i) rounds += run.calls[i] == "KeyPressed 0";
        (rounds % 2 ? odd : even) = true;
        // One tick, after the picture has settled and before page 26.
        const Calls settle(run.calls.begin() + static_cast<std::ptrdiff_t>(hit) + 1,
                           run.calls.begin() + static_cast<std::ptrdiff_t>(prompts[17].at));
        ASSERT_GE(settle.size(), 3u);
        EXPECT_EQ(settle[0].rfind("PutImage ", 0), 0u);
        EXPECT_EQ(settle[1], "Sound 400");
        EXPECT_EQ(settle[2], "NoSound");
        EXPECT_EQ(std::count(run.calls.begin(), run.calls.begin() + static_cast<std::ptrdiff_t>(hit),
                             "Sound 400") -
                      std::count(run.calls.begin(),
                                 run.calls.begin() + static_cast<std::ptrdiff_t>(prompts[16].at),
                                 "Sound 400"),
                  0);
        for (std::size_t i = prompts[17].at; i < run.calls.size(); ++i)
          EXPECT_EQ(run.calls[i].rfind("PutImage", 0), std::string::npos) << run.calls[i];

        const int d = c.screen.d;
        EXPECT_EQ(Marked(run.rig, c, c.upper.x, 0, c.platex - 1, c.lower.y), 0);
        EXPECT_GT(Marked(run.rig, c, c.lower.x, c.lower.y, c.lower.x + 30 * d,
                         c.lower.y + c.lower.y - c.upper.y),
                  0);
      }
    }
    EXPECT_TRUE(odd && even);
  }
}

// The counter's last step puts its box in front of the lower half, on every
// display: its left edge at or left of the half's right end, its rows across
// the half's rows.
TEST(MysteryFlow, TheCounterEndsInFrontOfTheLowerHalf) {
  for (const CatchScreen& c : kCatchScreens) {
    SCOPED_TRACE(c.screen.name);
    const std::string to23 = kToCatch.substr(0, kToCatch.size() - kCatch7.size());
    ProgramRun before(kChoice4 + to23, c.screen.adapter, {"GetImage"});
    ASSERT_EQ(before.result.how, RunResult::Waiting);
    const int rows = c.lower.y - c.upper.y;
    int right = c.lower.x;  // the lower half's right end: its columns run unbroken
    while (right + 1 < c.platex - 1 && Marked(before.rig, c, right + 1, c.lower.y, right + 2, c.lower.y + rows) > 0)
      ++right;
    ASSERT_GT(right, c.lower.x + 20 * c.screen.d);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the counter's box, as its image was taken
    ASSERT_EQ(std::sscanf(before.calls.back().c_str(), "GetImage %d %d %d %d", &x0, &y0, &x1, &y1), 4)
        << before.calls.back();

    ProgramRun run(kChoice4 + to23 + c.screen.catch_keys, c.screen.adapter, {"PutImage"});
    ASSERT_EQ(run.result.how, RunResult::Waiting);  // at page 24
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(run.calls.back().c_str(), "PutImage %d %d", &x, &y), 2) << run.calls.back();
    EXPECT_LE(x, right);
    EXPECT_GE(x + (x1 - x0), c.lower.x);
    EXPECT_LT(y, c.lower.y + rows);
    EXPECT_GT(y + (y1 - y0), c.lower.y);
  }
}

TEST(MysteryFlow, ASecondRunInOneSessionDrawsTheSame) {
  ProgramRun run(kChoice4 + kMystery + " A4" + kMystery + kClose, Adapter::VGA);
  ASSERT_EQ(run.result.how, RunResult::Ended);
  const auto prompts = Prompts(run.calls, Adapter::VGA);
  ASSERT_EQ(prompts.size(), 2 * kPages.size());
  // From page 14's prompt (the page before it was cleared from different
  // windows) to page 251's.
  const std::size_t n = kPages.size();
  const Calls first(run.calls.begin() + static_cast<std::ptrdiff_t>(prompts[0].at),
                    run.calls.begin() + static_cast<std::ptrdiff_t>(prompts[n - 1].at));
  const Calls second(run.calls.begin() + static_cast<std::ptrdiff_t>(prompts[n].at),
                     run.calls.begin() + static_cast<std::ptrdiff_t>(prompts[2 * n - 1].at));
  EXPECT_EQ(first.size(), second.size());
  EXPECT_TRUE(first == second);
}

}  // namespace
}  // namespace qm::test
