// SPDX-License-Identifier: GPL-3.0-or-later
// Outcome: what a demonstration reports when it returns.
#pragma once

namespace qm {

enum class Outcome {
  Done,    // it ran to its end
  Quit,    // the user pressed Q at a wait that accepts it: the caller skips the rest
  Repeat,  // the user asked for it again
};

}  // namespace qm
