// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in one process must not see each other: every tour path, run again
// after all of them, draws and writes exactly what it did the first time.
#include <gtest/gtest.h>

#include "tests/golden/golden.h"

namespace qm {
namespace {

TEST(TourRepeat, EveryPathRunTwiceInOneProcessGivesTheSameTraceAndTranscript) {
  const std::vector<golden::Entry> first = golden::HashTour();
  const std::vector<golden::Entry> second = golden::HashTour();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    SCOPED_TRACE(first[i].adapter + " " + first[i].path);
    EXPECT_EQ(first[i].hash.trace, second[i].hash.trace);
    EXPECT_EQ(first[i].hash.transcript, second[i].hash.transcript);
  }
}

}  // namespace
}  // namespace qm
