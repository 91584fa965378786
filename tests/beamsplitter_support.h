// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers for the mirror demonstration's tests: a fresh program state in a
// headless run, the demonstration run as the shell runs it, the keys that
// answer its waits, and searches in the call trace.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shell/session.h"
#include "tests/rig.h"
#include "tests/trace_search.h"

namespace qm::test::mirror {

// Initialize into a fresh session and the shell's preparation for "B".
void StartUp(Session& s);

// The demonstration's key waits, in the order a run meets them. P22 and P7
// are line-input waits; the others are continue waits.
enum class Wait {
  Menu, P2, P4, P5, P19, Rings, P22, Halt, P7, P9, P11, P13,
  Raise1, Raise2, Raise3, Raise4, Raise5, Raise6, P15, P17, End
};
// The keys that answer every wait before `w`, as a user goes through.
std::string KeysTo(Wait w);

// One call of halfsilver with the shell's pictures, after StartUp.
struct MirrorRun {
  explicit MirrorRun(std::string_view keys, Adapter adapter = Adapter::VGA,
                     std::vector<std::string> trace_ops = {});
  Rig rig;
  RunResult result;
  std::vector<std::string> calls;
  unsigned fontB_after = 99;      // the writer's fontB when halfsilver returned
  bool returned = false;          // halfsilver returned (rather than the script ran out)
  bool pictures_released = false;  // both photon pictures empty after the return
};


}  // namespace qm::test::mirror
