// SPDX-License-Identifier: GPL-3.0-or-later
// Faults found by the random-key campaign and its coverage, each shown by a
// run of the whole program.
#include <gtest/gtest.h>

#include "shell/program.h"
#include "tests/campaign/tour.h"
#include "tests/rig.h"

namespace qm::test {
namespace {

// A run starts with every module as a fresh program finds it, whatever an
// earlier run in the same process left: after a first run has saved the
// mystery's counter picture and caught the photon, a second run of the same
// keys draws exactly the same, pixel for pixel.
TEST(Hardening, ARunStartsWithTheMysteryModuleAfresh) {
  for (const campaign::TourPath& p : campaign::Tour()) {
    if (p.name != "A4 mystery") continue;
    Rig first(p.keys, p.adapter, {"PutPixel", "GetImage", "PutImage", "Line", "ReadKey"});
    ASSERT_EQ(first.run(QuantaMirage).how, RunResult::Ended);
    Rig second(p.keys, p.adapter, {"PutPixel", "GetImage", "PutImage", "Line", "ReadKey"});
    ASSERT_EQ(second.run(QuantaMirage).how, RunResult::Ended);
    EXPECT_EQ(first.trace.str(), second.trace.str());
    return;
  }
  FAIL() << "no mystery path in the tour";
}

}  // namespace
}  // namespace qm::test
