// SPDX-License-Identifier: GPL-3.0-or-later
// Sub-menu choices 1, 2 and 3 from the menu to the closing page, on both
// display classes, with only the keys the prompts name; and the Q exits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/runtime.h"
#include "tests/doubleslit_support.h"
#include "tests/rig.h"

namespace qm::test {
namespace {

using namespace ds;
using Calls = std::vector<std::string>;

const std::string kMenu = "{enter}{enter}A";  // title, introduction, main menu
// Wave mode: pages 1 and 2, pass 1 with its pushes, pages 3 and 4, pass 2
// (its first key after the pass-end check), page 5.
const std::string kWaves = "{enter}{right}{right*5}{enter} {right}{wait 2000}{right*5}{enter}";
// Page 6 after the plate has turned.
const std::string kPlate = "{wait 3000} ";
// Counter mode: pages 7, 8, pass 1 with page 10, page 9, page 11, the four
// pauses, pages 12, 13 and 135, the closing labels.
const std::string kCounter =
    "{enter}{right}{right*5}{enter}{right}{up}{enter}{right}{wait 1000}{right*4}{enter}  {enter}";
const std::string kClose = " Q";  // the closing page, then Q in the main menu

// Prompts of the double-slit pages in the order drawn.
std::vector<std::string> Prompts(const Calls& calls, int d) {
  const std::string at = "OutTextXY " + std::to_string(10 * d) + " " + (d == 2 ? "457" : "190") + " ";
  std::vector<std::string> v;
  for (const std::string& c : calls)
    if (c.rfind(at, 0) == 0) v.push_back(c.substr(at.size() + 1, c.size() - at.size() - 2));
  return v;
}

const char* const kP1 = "PRESS THE  ENTER  KEY        ";
const char* const kP2 = "PRESS THE RIGHT ARROW KEY        ";
const char* const kP4 = "PRESS SPACE THEN RIGHT ARROW";
const char* const kP6 = "PRESS SPACE  OR Q)UIT";
const char* const kP8 = "PRESS RIGHT ARROW KEY  OR Q)UIT";
const char* const kP9 = "PRESS THE UP ARROW  KEY  OR Q)UIT      ";
const char* const kP10 = "PRESS THE ENTER KEY THEN RIGHT ARROW      ";
const char* const kP12 = "PRESS THE ENTER KEY OR  Q)UIT             ";
const char* const kP13 = "PRESS SPACE OR R)EPEAT OR Q)UIT      ";

const std::vector<std::string> kWavePrompts = {kP1, kP2, kP1, kP4, kP1};
const std::vector<std::string> kCounterPrompts = {kP1,  kP8,  kP8,  kP10, kP9,
                                                  kP10, kP12, kP13, kP13};

std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST(DoubleSlitFlow, Choices2And3RunToTheClosingPage) {
  struct Case {
    Adapter adapter;
    int d;
    char choice;
    std::string keys;
    std::vector<std::string> prompts;
  };
  const Case cases[] = {
      {Adapter::VGA, 2, '2', kWaves + kPlate, Concat({kWavePrompts, {kP6}})},
      {Adapter::CGA, 1, '2', kWaves + kPlate, Concat({kWavePrompts, {kP6}})},
      {Adapter::VGA, 2, '3', kCounter, kCounterPrompts},
      {Adapter::CGA, 1, '3', kCounter, kCounterPrompts},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.choice) + (c.d == 2 ? " VGA" : " CGA"));
    ProgramRun run(kMenu + c.choice + c.keys + kClose, c.adapter, {"OutTextXY", "ReadKey"});
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_EQ(Prompts(run.calls, c.d), c.prompts);
    EXPECT_EQ(ShellPages(run.rig), 2);  // the introduction and the closing page
  }
}

TEST(DoubleSlitFlow, Choice1RunsWavesPlateAndCounterThenTheMystery) {
  for (const auto& [adapter, d] : {std::pair{Adapter::VGA, 2}, std::pair{Adapter::CGA, 1}}) {
    SCOPED_TRACE(d);
    ProgramRun run(kMenu + "1" + kWaves + kPlate + kCounter, adapter,
                   {"OutTextXY", "ReadKey", "ClearViewPort", "ClearDevice", "Line"});
    EXPECT_EQ(run.result.how, RunResult::Waiting);
    const auto prompts = Prompts(run.calls, d);
    const auto expected = Concat({kWavePrompts, {kP6}, kCounterPrompts});
    ASSERT_GE(prompts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(prompts.begin(), prompts.begin() + expected.size()),
              expected);
    // After the counter's closing labels the mystery sequence starts on a
    // cleared screen with the wall.
    const std::size_t labels = Find(run.calls, "OutTextXY " + std::to_string(d == 2 ? 555 : 277),
                                    Prompt(run.calls, kP13, 2));
    ASSERT_NE(labels, npos);
    const std::size_t clear = Find(run.calls, "ClearViewPort", labels);
    ASSERT_NE(clear, npos);
    EXPECT_EQ(run.calls[clear + 1], d == 2 ? "Line 311 0 311 408" : "Line 155 0 155 187");
  }
}

TEST(DoubleSlitFlow, QuitReturnsToTheShell) {
  struct Case {
    char choice;
    std::string keys;  // after the sub-menu key, up to and including the Q
    std::vector<std::string> prompts;
  };
  const Case cases[] = {
      // Choice 2 turns the plate whatever key the waves ended with.
      {'2', "Q" + kPlate, {kP1, kP6}},
      {'2', kWaves + "{wait 3000}Q", Concat({kWavePrompts, {kP6}})},
      // Choice 1 skips everything after a Q.
      {'1', "Q", {kP1}},
      {'1', "{enter}{right}{right*5}{enter}Q", {kP1, kP2, kP1, kP4}},
      {'1', kWaves + "{wait 3000}Q", Concat({kWavePrompts, {kP6}})},
      {'1', kWaves + kPlate + "{enter}Q", Concat({kWavePrompts, {kP6, kP1, kP8, kP8}})},
      {'3', "Q", {kP1}},
      {'3', "{enter}{right}{right*5}{enter}{right}Q", {kP1, kP8, kP8, kP10, kP9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.choice) + " " + c.keys);
    ProgramRun run(kMenu + c.choice + c.keys + kClose, Adapter::VGA, {"OutTextXY", "ReadKey"});
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(run.result.exit_code, 0);
    EXPECT_EQ(Prompts(run.calls, 2), c.prompts);
    EXPECT_EQ(ShellPages(run.rig), 2);
  }
}

TEST(DoubleSlitFlow, CounterLeavesNoTraceOfItsStartPlace) {
  // Choice 3 starts with the thick lines of the title screen still set; the
  // counter box must move away whole all the same.
  ProgramRun run(kMenu + "3{enter}{right}{right*5}{enter}{right}{up}", Adapter::VGA, {"ReadKey"});
  ASSERT_EQ(run.result.how, RunResult::Waiting);  // at page 11
  const Frame f = run.rig.runtime.frame();
  int lit = 0;
  for (int y = 124; y <= 152; ++y)
    for (int x = 487; x <= 571; ++x) lit += f.pixels[y * f.width + x] != 0;
  EXPECT_EQ(lit, 0);
}

}  // namespace
}  // namespace qm::test
