// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the double-slit tests: a fresh start of the program's state in
// a headless run, the shell's preparation, and searches in the call trace.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/session.h"
#include "tests/rig.h"
#include "tests/trace_search.h"

namespace qm::test::ds {

// Initialize into a fresh session, as the program's start does.
void StartUp(Session& s);
// The shell's preparation for a double-slit choice: wave table, laser,
// photon pictures, cleared screen, text style.
void Prepare(Session& s);
// StartUp, Prepare and the screen of sub-menu choice 2: the wall drawn with
// the yloc1 a double-slit page leaves (408 or 187).
void WaveStage(Session& s);

// The whole program from the title screen, as a user runs it.
struct ProgramRun {
  ProgramRun(const std::string& keys, Adapter adapter, std::vector<std::string> trace_ops = {});
  Rig rig;
  RunResult result;
  std::vector<std::string> calls;
};

// Index of the prompt line of a double-slit page (its OutTextXY at the bottom).
std::size_t Prompt(const std::vector<std::string>& calls, std::string_view prompt,
                   int occurrence = 1, std::size_t from = 0);
std::string Quote(std::string_view text);

}  // namespace qm::test::ds
