// Faults found by the random-key campaign and its coverage, each shown by a
// run of the whole program.
#include <gtest/gtest.h>

#include "doubleslit/mystery.h"
#include "shell/program.h"
#include "tests/campaign/tour.h"
#include "tests/rig.h"

namespace qm::test {
namespace {

// A run starts with every module as a fresh program finds it, whatever an
// earlier run in the same process left: the mystery's counter picture and
// its catch state as well.
TEST(Hardening, ARunStartsWithTheMysteryModuleAfresh) {
  for (const campaign::TourPath& p : campaign::Tour()) {
    if (p.name != "A4 mystery") continue;
    Rig first(p.keys, p.adapter);
    ASSERT_EQ(first.run(QuantaMirage).how, RunResult::Ended);
    ASSERT_FALSE(mystery::pointcount.empty());  // the counter was saved

    Rig second("");  // start-up and the title's wait
    ASSERT_EQ(second.run(QuantaMirage).how, RunResult::Waiting);
    EXPECT_TRUE(mystery::pointcount.empty());
    EXPECT_EQ(mystery::phcntst, 0);
    EXPECT_FALSE(mystery::catchphoton);
    return;
  }
  FAIL() << "no mystery path in the tour";
}

}  // namespace
}  // namespace qm::test
