// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: registration order, detection paths, the display class, scale
// factors and apparatus start values, and the failure paths.
#include <gtest/gtest.h>

#include "platform/graph.h"
#include "common/screen.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "tests/rig.h"
#include "common/page_writer.h"

namespace qm::test {
namespace {

// What the screen says after Initialize: the display class and scale factors.
struct ScreenAfter {
  // No case here expects a class of -1, so a result that was never filled in can't pass for a real
  // one, not even for the 0 of the Herc case.
  int d = -1;
  double maxx = 0, maxy = 0;
};

// Runs Initialize inside the rig. Without a session it uses a local one, so callers that check
// only the outcome or the output can leave both pointers out.
RunResult RunInitialize(Rig& rig, ScreenAfter* after = nullptr, Session* session = nullptr) {
  Session own;
  Session& s = session ? *session : own;
  // Seeded with -1 so that the zeros checked later must have been written during Initialize.
  s.windows.shell.XDIM1 = s.windows.shell.YDIM1 = -1;
  return rig.run([after, &s] {
    // Ends through Halt on a failure: the screen is read at the end either way.
    struct Read {
      ScreenAfter* after;
      ~Read() {
        if (after) *after = {DisplayClass(), mx(), my()};
      }
    } read{after};
    // Must come after the declaration of read, whose destructor then samples the screen once this
    // call returns or unwinds.
    Initialize(s.windows, s.apparatus);
  });
}

struct ClassCase {
  Adapter adapter;
  const char* init;
  int d, xloc1, x1line, locphotx, locphoty;
};

TEST(Initialize, SetsTheDisplayClassAndStartValues) {
  for (const ClassCase& c : {
           ClassCase{Adapter::VGA, "InitGraph 9 2 \"\"", 2, 321, 311, 176, 818},
           ClassCase{Adapter::CGA, "InitGraph 1 0 \"\"", 1, 160, 155, 88, 340},
           ClassCase{Adapter::EGA, "InitGraph 3 2 \"\"", 2, 321, 311, 176, Round(340 * 349 / 199.0)},
       }) {
    Rig rig("", c.adapter);
    ScreenAfter after;
    Session s;
    const RunResult r = RunInitialize(rig, &after, &s);
    EXPECT_EQ(r.how, RunResult::Ended);
    EXPECT_EQ(after.d, c.d);
    EXPECT_EQ(s.windows.shell.xloc1, c.xloc1);
    EXPECT_EQ(s.windows.shell.XDIM1, 0);
    EXPECT_EQ(s.windows.shell.YDIM1, 0);
    EXPECT_EQ(s.apparatus.x1line, c.x1line);
    EXPECT_EQ(s.apparatus.locphotx, c.locphotx);
    EXPECT_EQ(s.apparatus.locphoty, c.locphoty);
    const auto calls = rig.calls();
    // Nine registrations, the detection and InitGraph make 11 entries; stopping here keeps the
    // indexing below in range.
    ASSERT_GE(calls.size(), 11u);
    EXPECT_EQ(calls[0], "RegisterBGIdriver \"CGA\" 1");
    EXPECT_EQ(calls[1], "RegisterBGIdriver \"EGA/VGA\" 3");
    EXPECT_EQ(calls[2], "RegisterBGIdriver \"Herc\" 7");
    EXPECT_EQ(calls[3], "RegisterBGIdriver \"AT&T\" 8");
    EXPECT_EQ(calls[4], "RegisterBGIdriver \"PC 3270\" 10");
    EXPECT_EQ(calls[5], "RegisterBGIfont \"Gothic\" 4");
    EXPECT_EQ(calls[6], "RegisterBGIfont \"SansSerif\" 3");
    EXPECT_EQ(calls[7], "RegisterBGIfont \"Small\" 2");
    EXPECT_EQ(calls[8], "RegisterBGIfont \"Triplex\" 1");
    // rfind from position 0 can match only at the start, so this is a prefix test that leaves the
    // arguments open.
    EXPECT_EQ(calls[9].rfind("DetectGraph", 0), 0u);
    EXPECT_EQ(calls[10], c.init);
  }
}

TEST(Initialize, ScaleFactorsOnTheTwoRasters) {
  ScreenAfter after;
  Rig vga("", Adapter::VGA);
  RunInitialize(vga, &after);
  // The ratio is between highest coordinates, not pixel counts: 639 / 319 is about 2.003, where
  // 640 / 320 would give exactly 2.
  EXPECT_DOUBLE_EQ(after.maxx, 639 / 319.0);
  EXPECT_DOUBLE_EQ(after.maxy, 479 / 199.0);
  Rig cga("", Adapter::CGA);
  RunInitialize(cga, &after);
  EXPECT_EQ(after.maxx, 1.0);
  EXPECT_EQ(after.maxy, 1.0);
}

struct FailCase {
  // Counted from 1 in registration order, drivers before fonts: 1 and 5 are the first and last
  // driver, 6 and 9 the first and last font.
  int failing;  // registration number that fails
  const char* message;
};

TEST(Initialize, RegistrationFailureEndsBeforeDetection) {
  for (const FailCase& c : {FailCase{1, "CGA: Invalid device driver"}, FailCase{5, "PC 3270: Invalid device driver"},
                            FailCase{6, "Gothic: Invalid font"}, FailCase{9, "Triplex: Invalid font"}}) {
    Rig rig("", Adapter::VGA, {}, c.failing);
    const RunResult r = RunInitialize(rig);
    EXPECT_EQ(r.how, RunResult::Ended);
    EXPECT_EQ(r.exit_code, 1);
    // Comparing the whole output also proves that nothing else was printed.
    EXPECT_EQ(rig.out.str(), std::string(c.message) + "\n");
    for (const std::string& call : rig.calls()) EXPECT_EQ(call.find("DetectGraph"), std::string::npos);
  }
}

TEST(Initialize, NoAdapterReportsTheCodeAndWaitsForALine) {
  Rig waiting("", Adapter::None);
  EXPECT_EQ(RunInitialize(waiting).how, RunResult::Waiting);
  EXPECT_EQ(waiting.out.str(), "GRAPHRESULT  -2\n");

  Rig answered("any text{enter}", Adapter::None);
  const RunResult r = RunInitialize(answered);
  EXPECT_EQ(r.how, RunResult::Ended);
  EXPECT_EQ(r.exit_code, 1);
  const auto calls = answered.calls();
  // size() is unsigned, so with fewer than three calls the subtraction below would wrap round.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[calls.size() - 3], "GraphResult -2");
  EXPECT_EQ(calls[calls.size() - 2], "WriteLn \"GRAPHRESULT  -2\"");
  EXPECT_EQ(calls.back(), "ReadLn \"any text\"");
}

TEST(Initialize, OtherAdaptersEndWithExitCodeOne) {
  Rig rig("", Adapter::Herc);
  ScreenAfter after;
  const RunResult r = RunInitialize(rig, &after);
  EXPECT_EQ(r.how, RunResult::Ended);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(after.d, 0);
  EXPECT_NE(rig.out.str().find("GRAPHRESULT"), std::string::npos);
}

TEST(Round, HalvesGoAwayFromZero) {
  EXPECT_EQ(Round(320.5), 321);
  // This tells the rule apart from floor(v + 0.5), which would give 0 here.
  EXPECT_EQ(Round(-0.5), -1);
  EXPECT_EQ(Round(2.4999), 2);
}

}  // namespace
}  // namespace qm::test
