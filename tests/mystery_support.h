// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the mystery tests: the key script of sub-menu choice 4 in its
// parts, a whole-program run, and the pages drawn.
#pragma once

#include <string>
#include <vector>

#include "tests/rig.h"
#include "tests/trace_search.h"

namespace qm::test::mys {

using Calls = std::vector<std::string>;

// Title and introduction, main menu A, sub-menu 4.
inline const std::string kChoice4 = "{enter}{enter}A4";

// The sequence with only the keys the prompts name, in its parts. A key that
// follows the end of a pass comes later, so that the pass-end test finds no
// key waiting; the key after page 25 ends the flicker.
inline const std::string kIntro = "{enter}{right}";                         // pages 14, 15
inline const std::string kPass1 = "{right}{enter}{right*4}{enter}";          // 16, 165, steps, 17
inline const std::string kPass2 = "{wait 500}{right*4}{enter}{up}{enter}{enter}{right}";  // .. 22
inline const std::string kWalk = "{right}{right}{right}";                   // 36, 37, step 45
inline const std::string kLong = "{enter}{up}{up}";                         // 225, 226, 23
inline const std::string kPass3 = "{wait 500}{right}";                      // step 15
inline const std::string kCatch7 = "{up*7}";                                // the counter's moves
inline const std::string kCollapse = "{enter}{up}{wait 500}{enter}{up}{enter}{enter}";  // 24 .. 251
inline const std::string kMystery =
    kIntro + kPass1 + kPass2 + kWalk + kLong + kPass3 + kCatch7 + kCollapse;
// The closing page, then Q in the main menu.
inline const std::string kClose = " Q";

// The pages of the whole sequence, in order.
inline const std::vector<int> kPages = {14, 15, 16, 165, 17, 18, 19, 20, 21, 22, 36,
                                        37, 225, 226, 23, 24, 25, 26, 27, 28, 251};

// The whole program from the title screen, with fresh module state.
struct ProgramRun {
  ProgramRun(const std::string& keys, Adapter adapter, std::vector<std::string> trace_ops = {});
  Rig rig;
  RunResult result;
  Calls calls;  // without time stamps
};

// The prompts of the double-slit pages, in the order drawn, with the index
// of each in the calls.
struct Prompted {
  std::string prompt;
  std::size_t at;
};
std::vector<Prompted> Prompts(const Calls& calls, Adapter adapter);
// The prompts of these pages, from the catalogue.
std::vector<std::string> PromptsOf(const std::vector<int>& pages);
// First lines of the double-slit pages in the transcript (shell pages left out).
std::vector<std::string> FirstLines(const Rig& rig);
std::vector<std::string> FirstLinesOf(const std::vector<int>& pages);

}  // namespace qm::test::mys
