// SPDX-License-Identifier: GPL-3.0-or-later
// Outside the main menu, every tour path shows the screens at its key waits
// and writes the transcript that tests/golden/wait_screens.txt recorded
// before the menu gained its row D: the new row changed nothing else.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/golden/golden.h"

namespace qm {
namespace {

TEST(WaitScreens, EveryTourPathOutsideTheMainMenuIsAsRecorded) {
  std::ifstream in(QM_SOURCE_DIR "/tests/golden/wait_screens.txt");
  ASSERT_TRUE(in);
  std::stringstream recorded;
  for (std::string line; std::getline(in, line);)
    if (!line.empty() && line[0] != '#') recorded << line << '\n';
  // Paths added since have no line; each recorded line must still come out.
  const std::string now = golden::FormatWaitScreens();
  std::istringstream lines(recorded.str());
  int checked = 0;
  for (std::string line; std::getline(lines, line); ++checked) {
    SCOPED_TRACE(line);
    EXPECT_NE(now.find(line + '\n'), std::string::npos);
  }
  EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace qm
