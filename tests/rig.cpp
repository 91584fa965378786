// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/rig.h"

#include "platform/graph.h"

namespace qm::test {

void EnterGraphics(int driver, int mode) { InitGraph(driver, mode, ""); }

}  // namespace qm::test
