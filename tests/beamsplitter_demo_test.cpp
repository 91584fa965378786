// SPDX-License-Identifier: GPL-3.0-or-later
// The delayed-choice demonstration run by its keys over the headless back
// end: where the packets stand at each stage, the halt at the Pockels cell,
// the plate's tip, turn and rings, the snapshots and the raised second cell,
// every way out, and the screens it cannot run on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beamsplitter/apparatus_picture.h"
#include "beamsplitter/mirror_demo.h"
#include "game/photon_fight.h"
#include "doubleslit/apparatus.h"
#include "shell/program.h"
#include "tests/beamsplitter_support.h"

namespace qm::test {
namespace {

using namespace qm::test::mirror;

using Calls = std::vector<std::string>;

// Index of the n-th (1-based) call starting with prefix.
std::size_t Nth(const Calls& c, std::string_view prefix, int n, std::size_t from = 0) {
  std::size_t at = from;
  for (int i = 0; i < n; ++i) {
    at = Find(c, prefix, i == 0 ? at : at + 1);
    if (at == npos) return npos;
  }
  return at;
}

// The demonstration's passes start where its two starting pictures are put.
std::size_t PassStart(const Calls& c, int pass) { return Nth(c, "PutImage 542 67 XOR", 2 * pass - 1); }

TEST(MirrorDemo, WholeRunEndsWithAClearedScreenAndFontReset) {
  MirrorRun run(KeysTo(Wait::End));
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(run.calls.back(), "ClearDevice");
  EXPECT_EQ(run.fontB_after, 0u);
  EXPECT_TRUE(run.pictures_released);
  // Every key was used: the last one answered the last page.
  EXPECT_EQ(run.calls[run.calls.size() - 2], "ReadKey 32");
}

TEST(MirrorDemo, StartingPicturesOnEitherSideOfTheMirror) {
  MirrorRun run(KeysTo(Wait::P2));
  const Calls& c = run.calls;
  const std::size_t start = PassStart(c, 1);
  ASSERT_NE(start, npos);
  EXPECT_EQ(c[start + 1], "PutImage 495 47 XOR");
  EXPECT_EQ(Find(c, "PutImage", start + 2), npos);  // still there at the first wait
}

TEST(MirrorDemo, FirstPassLeavesThePacketsAtThePlateWithN142) {
  MirrorRun run(KeysTo(Wait::P19));
  const Calls& c = run.calls;
  // Phase 1: 50 frames, each putting and removing both packets, no halt.
  const std::size_t p1 = Find(c, "PutImage 494 47 XOR");
  ASSERT_NE(p1, npos);
  EXPECT_EQ(c[p1 + 1], "PutImage 542 69 XOR");
  const std::size_t last1 = Find(c, "PutImage 347 47 XOR");  // n = 148
  ASSERT_NE(last1, npos);
  EXPECT_EQ(c[last1 + 1], "PutImage 542 265 XOR");
  EXPECT_EQ(Count(c, "ReadKey", p1, last1), 0);
  EXPECT_EQ(Count(c, "Delay 10", last1), 42);  // phase 2 frames
  // Phase 3: last frame at n = 139, then the packets stay at n = 142.
  const std::size_t stay = Find(c, "PutImage 303 229 XOR");
  ASSERT_NE(stay, npos);
  EXPECT_EQ(c[stay + 1], "PutImage 345 287 XOR");
  EXPECT_EQ(c[stay - 4], "PutImage 303 226 XOR");
  EXPECT_EQ(c[stay - 3], "PutImage 348 287 XOR");
  EXPECT_EQ(c[stay - 2], "PutImage 303 226 XOR");
  // They are removed only after P3, P4 and P5, then the tilted plate goes.
  const std::size_t removed = Nth(c, "PutImage 303 229 XOR", 2);
  ASSERT_NE(removed, npos);
  EXPECT_EQ(Count(c, "ReadKey", stay, removed), 3);  // Space, then the right arrow's two codes
  EXPECT_EQ(c[removed + 1], "PutImage 345 287 XOR");
  EXPECT_EQ(c[removed + 2], "SetColor 1");
  EXPECT_EQ(c[removed + 3], "Line 285 271 375 344");
  EXPECT_EQ(FindLast(c, "SetLineStyle", removed), FindLast(c, "SetLineStyle 0 0 3", removed));
}

TEST(MirrorDemo, RightWaveTailErasedBelowBar2) {
  MirrorRun run(KeysTo(Wait::P4));
  const Calls& c = run.calls;
  const std::size_t line = Find(c, "Line 578 298 578 308");
  ASSERT_NE(line, npos);
  EXPECT_EQ(c[line - 1], "SetLineStyle 0 0 3");
  EXPECT_EQ(c[line - 2], "SetColor 1");
  EXPECT_EQ(FindLast(c, "Bar 462 285 560 320", line), line - 3);
}

TEST(MirrorDemo, PlateTipsInEightyNineFramesAndTurnsInTwentyFour) {
  MirrorRun run(KeysTo(Wait::P22));
  const Calls& c = run.calls;
  const std::size_t erased = Find(c, "Line 285 271 375 344");
  const std::size_t p19 = Find(c, "ReadKey 13", erased);
  EXPECT_EQ(Count(c, "Delay 50", erased, p19), 89);
  // Just past upright after the tip: from (330, 268) to (330, 347).
  EXPECT_NE(FindLast(c, "Line 330 268 330 308", p19), npos);
  EXPECT_NE(FindLast(c, "Line 330 308 330 347", p19), npos);
  const std::size_t rings = Find(c, "Circle", p19);
  ASSERT_NE(rings, npos);
  EXPECT_EQ(Count(c, "Delay 50", p19, rings), 24);
  EXPECT_EQ(Count(c, "KeyPressed 0", p19, rings), 23);  // the last frame ends on the turn's limit
  // Facing the viewer: the rectangle (330, 268)-(427, 348).
  EXPECT_EQ(FindLast(c, "Line 427 268 427 348", rings), rings - 6);
  EXPECT_EQ(c[rings - 5], "Line 330 268 330 348");
}

TEST(MirrorDemo, RingsCentredOnTheTurnedPlate) {
  MirrorRun run(KeysTo(Wait::P22));
  const Calls& c = run.calls;
  const std::size_t rings = Find(c, "Circle");
  ASSERT_NE(rings, npos);
  EXPECT_EQ(c[rings - 1], "SetLineStyle 0 0 3");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(c[rings + i], "Circle 378 308 " + std::to_string(6 * (i + 1)));
  // After P21 and P22 the plate and the rings are erased in blue.
  const std::size_t erase = Nth(c, "Circle 378 308 6", 2);
  ASSERT_NE(erase, npos);
  EXPECT_EQ(c[erase - 1], "SetLineStyle 0 0 3");
  EXPECT_EQ(c[erase - 5], "Line 427 268 427 348");
  EXPECT_EQ(c[erase - 6], "SetColor 1");
  EXPECT_EQ(c.back(), "Circle 378 308 24");  // then the line wait
}

TEST(MirrorDemo, KeyDuringTheTurnStopsItAndAnswersTheNextWait) {
  // "x" comes while the plate turns; it stops the turn and is ignored by the
  // wait after the rings, which the right arrow then ends.
  MirrorRun run(KeysTo(Wait::P19) + "{enter}{wait 400}x{right}");
  const Calls& c = run.calls;
  const std::size_t rings = Find(c, "Circle");
  ASSERT_NE(rings, npos);
  EXPECT_EQ(c[rings - 2], "KeyPressed 1");
  const std::vector<int> far = Args(c[FindLast(c, "Delay 50", rings) - 4]);  // the last outline
  ASSERT_EQ(far.size(), 4u);
  const int x = (far[0] - 331) / 4;
  EXPECT_GT(x, 0);
  EXPECT_LT(x, 24);
  EXPECT_EQ(c[rings], "Circle " + std::to_string((661 + 4 * x) / 2) + " 308 6");
  EXPECT_EQ(Find(c, "ReadKey 120", rings), Find(c, "ReadKey", rings));
  EXPECT_NE(Find(c, "ReadKey 77", rings), npos);
  EXPECT_EQ(Count(c, "Circle", rings), 8);  // drawn, then erased after P21 and P22
}

TEST(MirrorDemo, CellAndDetectorInstalledAfterTheFirstPass) {
  MirrorRun run(KeysTo(Wait::Halt));
  const Calls& c = run.calls;
  const std::size_t readln = Find(c, "ReadLn");
  ASSERT_NE(readln, npos);
  const std::string expected[] = {"SetLineStyle 0 0 1",
                                  "SetColor 14",
                                  "SetColor 14",
                                  "Line 299 282 330 308",
                                  "Line 330 308 361 333",
                                  "Rectangle 419 285 459 325",
                                  "SetTextStyle 2 0 4",
                                  "OutTextXY 411 332 \"POCKELS CELL\"",
                                  "Rectangle 424 200 454 230",
                                  "OutTextXY 413 180 \"DETECTOR\"",
                                  "SetViewPort 10 10 280 370 1",
                                  "ClearViewPort",
                                  "SetViewPort 10 380 630 478 1",
                                  "ClearViewPort",
                                  "SetViewPort 0 0 639 479 1"};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(c[readln + 1 + i], expected[i]);
  // The second pass starts with the starting pictures, put and removed.
  EXPECT_EQ(PassStart(c, 2), readln + 1 + std::size(expected) + 1);
}

TEST(MirrorDemo, SecondPassHaltsAtStep52AndFillsTheCell) {
  MirrorRun run(KeysTo(Wait::P7));
  const Calls& c = run.calls;
  const std::size_t pass2 = PassStart(c, 2);
  ASSERT_NE(pass2, npos);
  const std::size_t halt = Find(c, "PutImage 443 47 XOR", pass2);  // n = 52
  ASSERT_NE(halt, npos);
  EXPECT_EQ(c[halt + 1], "PutImage 542 137 XOR");
  const std::size_t space = Find(c, "ReadKey 32", halt);
  ASSERT_NE(space, npos);
  EXPECT_EQ(Count(c, "PutImage", halt + 2, space), 0);  // both packets stay during the page
  EXPECT_EQ(c[space + 1], "SetColor 14");
  EXPECT_EQ(c[space + 2], "SetLineStyle 0 0 1");
  for (int i = 1; i <= 10; ++i) {
    const int y = 285 + 4 * i;
    EXPECT_EQ(c[space + 2 + static_cast<std::size_t>(i)],
              "Line 419 " + std::to_string(y) + " 459 " + std::to_string(y));
  }
  EXPECT_EQ(c[space + 13], "PutImage 443 47 XOR");
  EXPECT_EQ(c[space + 14], "PutImage 542 137 XOR");
  // The halt page, in the bottom window.
  const auto pages = Pages(run.rig);
  bool found = false;
  for (const auto& p : pages)
    if (!p.lines.empty() && p.lines[0] == "We halt here only to show you that the Pockels") {
      found = true;
      EXPECT_EQ(p.header, "--- page 10 370 571 795");
    }
  EXPECT_TRUE(found);
}

TEST(MirrorDemo, SecondPassStopsAtTheCellWithN43) {
  MirrorRun run(KeysTo(Wait::P9));
  const Calls& c = run.calls;
  const std::size_t snap = Find(c, "GetImage 270 0 638 185");
  ASSERT_NE(snap, npos);
  EXPECT_EQ(c[snap + 1], "GetImage 270 186 638 370");
  // Last frame of the last phase at n = 40, then no packet left; the upper
  // half put stalled at n = 43 and the lower one between cell and detector.
  EXPECT_EQ(c[snap - 1], "PutImage 402 235 XOR");
  EXPECT_EQ(c[snap - 2], "PutImage 303 140 XOR");
  EXPECT_EQ(c[snap - 3], "PutImage 442 287 XOR");
  EXPECT_EQ(c[snap - 4], "PutImage 303 137 XOR");
  EXPECT_EQ(c[snap - 5], "PutImage 442 287 XOR");
  EXPECT_EQ(c[snap - 6], "PutImage 303 137 XOR");
  EXPECT_EQ(c[snap - 7], "PutImage 445 287 XOR");  // n = 37
  // The line wait after P6 and P7, then the right part blacked out and back.
  const std::size_t readln = Find(c, "ReadLn", snap);
  ASSERT_NE(readln, npos);
  EXPECT_EQ(c[readln + 1], "PutImage 270 0 XOR");
  EXPECT_EQ(c[readln + 2], "PutImage 270 186 XOR");
  const std::size_t back = Nth(c, "PutImage 270 0 XOR", 2);
  EXPECT_EQ(c[back + 1], "PutImage 270 186 XOR");
}

TEST(MirrorDemo, SecondCellRaisedBySixKeysAndLowerHalfShownBeforeItsCell) {
  MirrorRun run(KeysTo(Wait::P15));
  const Calls& c = run.calls;
  const std::size_t snap = Find(c, "GetImage 318 219 375 275");
  ASSERT_NE(snap, npos);
  EXPECT_EQ(c[snap + 1], "PutImage 318 219 XOR");
  std::size_t at = snap + 2;
  for (int n = 3; n <= 18; n += 3) {
    const std::string put = "PutImage 318 " + std::to_string(219 - n) + " XOR";
    EXPECT_EQ(c[at], put) << n;
    at = Find(c, "ReadKey", at);
    EXPECT_EQ(c[at], "ReadKey 0");
    EXPECT_EQ(c[at + 1], "ReadKey 72");
    EXPECT_EQ(c[at + 2], put) << n;
    at += 3;
  }
  EXPECT_EQ(c[at], "PutImage 318 198 XOR");
  EXPECT_EQ(c[at + 1], "PutImage 402 235 XOR");
  EXPECT_EQ(c[at + 2], "PutImage 466 285 XOR");  // 464 + 40 - 0.893 x oldn3 with oldn3 = 43
  // The cell drawn before: its box, ten stripes and the detector.
  const std::size_t cell = Find(c, "Rectangle 319 235 359 275");
  ASSERT_NE(cell, npos);
  EXPECT_EQ(c[cell + 10], "Line 319 275 359 275");
  EXPECT_EQ(c[cell + 11], "Rectangle 355 220 375 240");
}

// Q at any continue wait ends the demonstration at once: nothing is drawn
// after the key, the screen keeps its picture, fontB stays 2, and the
// pictures and snapshots are gone.
TEST(MirrorDemo, QAtEveryContinueWaitReturnsAtOnce) {
  const Wait waits[] = {Wait::P2,     Wait::P4,     Wait::P5,     Wait::P19,    Wait::Rings,
                        Wait::Halt,   Wait::P9,     Wait::P11,    Wait::P13,    Wait::Raise1,
                        Wait::Raise2, Wait::Raise3, Wait::Raise4, Wait::Raise5, Wait::Raise6,
                        Wait::P15,    Wait::P17};
  const std::pair<const char*, const char*> quits[] = {
      {"q", "ReadKey 113"}, {"Q", "ReadKey 81"}, {"{pgdn}", "ReadKey 81"}};  // Page Down reads as Q
  for (Wait w : waits) {
    for (const auto& [key, last] : quits) {
      SCOPED_TRACE(std::to_string(static_cast<int>(w)) + " " + key);
      MirrorRun run(KeysTo(w) + key);
      ASSERT_TRUE(run.returned);
      EXPECT_EQ(run.calls.back(), last);
      EXPECT_EQ(run.fontB_after, 2u);
      EXPECT_TRUE(run.pictures_released);
    }
  }
}

TEST(MirrorDemo, QuitAtTheFirstPageLeavesTheStartingPictures) {
  MirrorRun run(KeysTo(Wait::P2) + "q");
  const Calls& c = run.calls;
  EXPECT_EQ(Count(c, "PutImage 542 67 XOR"), 1);
  EXPECT_EQ(Count(c, "PutImage 495 47 XOR"), 1);
  EXPECT_EQ(Count(c, "ClearDevice", PassStart(c, 1)), 0);
}

TEST(MirrorDemo, QuitAtTheHaltLeavesBothPackets) {
  MirrorRun run(KeysTo(Wait::Halt) + "q");
  const Calls& c = run.calls;
  const std::size_t halt = Find(c, "PutImage 443 47 XOR", PassStart(c, 2));
  ASSERT_NE(halt, npos);
  EXPECT_EQ(Count(c, "PutImage", halt), 2);
  EXPECT_EQ(Count(c, "Line 419", halt), 0);  // the cell is not filled
}

TEST(MirrorDemo, LineWaitsIgnoreQAndOtherKeys) {
  // "q" and "x" typed at the line waits go with the line; Enter goes on.
  std::string keys = KeysTo(Wait::P22) + "q{enter}" + "{space}" + "xq{enter}";
  MirrorRun run(keys);
  const Calls& c = run.calls;
  EXPECT_NE(Find(c, "ReadLn \"q\""), npos);
  const std::size_t second = Find(c, "ReadLn \"xq\"");
  ASSERT_NE(second, npos);
  EXPECT_EQ(c[second + 1], "PutImage 270 0 XOR");  // the closing phase began
  EXPECT_FALSE(run.returned);                      // waiting at P9
}

TEST(MirrorDemo, ContinueWaitKeys) {
  struct Case {
    const char* name;
    std::string keys;
    bool passes;  // the wait was answered
  };
  // At P2 only Enter (and the right arrow, R and Q) go on.
  const std::string p2 = KeysTo(Wait::P2);
  const std::string p13 = KeysTo(Wait::P13);
  const Case cases[] = {
      {"P2 other keys", p2 + "x{down}{left} {up}h", false},
      {"P2 enter", p2 + "{enter}", true},
      {"P2 r", p2 + "r", true},
      {"P2 R", p2 + "R", true},
      {"P2 insert", p2 + "{ins}", true},  // its scan code reads as R
      {"P2 right", p2 + "{right}", true},
      {"P5 enter", KeysTo(Wait::P5) + "{enter}{space}", false},
      {"P13 h", p13 + "h", true},
      {"P13 H", p13 + "H", true},
      {"P13 space", p13 + " ", false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    MirrorRun run(k.keys);
    // A wait that goes on draws something after its key.
    const std::string& last = run.calls.back();
    EXPECT_EQ(last.rfind("ReadKey", 0) != 0, k.passes) << last;
  }
}

TEST(MirrorDemo, MenuKeys) {
  {
    MirrorRun run("x3{enter}q");  // ignored keys, then Q returns
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.calls.back(), "ReadKey 113");
    EXPECT_EQ(run.fontB_after, 2u);
  }
  {
    // Q at the game's own menu: the game returns, and halfsilver then
    // returns without clearing the screen.
    MirrorRun run("2q");
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.calls.back(), "ReadKey 113");
    EXPECT_EQ(Count(run.calls, "ClearDevice", Find(run.calls, "ReadKey 50")), 0);
    EXPECT_EQ(run.fontB_after, 2u);
  }
  {
    MirrorRun run("");  // at the menu: the apparatus and the menu page
    EXPECT_FALSE(run.returned);
    const auto pages = Pages(run.rig);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back().header, "--- page 10 370 571 795");
    EXPECT_EQ(pages.back().lines[0], "MAKE A SELECTION");
  }
}

// Nothing of one run is left for the next: two runs in one process draw
// the same.
TEST(MirrorDemo, SecondRunRepeatsTheFirst) {
  Rig rig(KeysTo(Wait::End) + KeysTo(Wait::End));
  std::size_t mark = 0;
  bool released = false;
  rig.run([&] {
    Session s;
    StartUp(s);
    const auto game = [&s] { Packman(s.windows, s.pictures); };
    halfsilver(s.apparatus, s.windows, s.pictures, game);
    mark = TraceLines(rig);
    released = s.pictures.sixit.empty() && s.pictures.sixit2.empty();
    SetTextStyle(SmallFont, HorizDir, 7);
    SetColor(15);
    halfsilver(s.apparatus, s.windows, s.pictures, game);
  });
  EXPECT_TRUE(released);
  const Calls c = rig.calls();
  ASSERT_GT(mark, 0u);
  // Compare from each run's image() on.
  const std::size_t a = Find(c, "Line 534 102 624 32");
  const std::size_t b = Find(c, "Line 534 102 624 32", mark);
  ASSERT_NE(b, npos);
  const Calls one(c.begin() + static_cast<long>(a), c.begin() + static_cast<long>(mark));
  const Calls two(c.begin() + static_cast<long>(b), c.end());
  EXPECT_EQ(one, two);
}

// Below 640 x 480 the demonstration is not run: one shell page says why.
TEST(MirrorDemo, SmallScreensGetThePageThatNeedsVga) {
  struct Case {
    Adapter adapter;
    const char* header;
  };
  for (const Case& k : {Case{Adapter::CGA, "--- page 0 8 "}, Case{Adapter::EGA, "--- page 0 15 "}}) {
    SCOPED_TRACE(k.header);
    MirrorRun waiting("", k.adapter);
    EXPECT_FALSE(waiting.returned);
    const auto pages = Pages(waiting.rig);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].header.rfind(k.header, 0), 0u) << pages[0].header;
    EXPECT_EQ(pages[0].lines[0], "      THE SILVERED MIRROR EXPERIMENTS");
    MirrorRun run("{right}", k.adapter);  // any key, an extended one read whole
    ASSERT_TRUE(run.returned);
    EXPECT_EQ(run.calls.back(), "ReadKey 77");
    EXPECT_EQ(Count(run.calls, "Bar"), 0);
    EXPECT_EQ(run.fontB_after, 0u);
  }
}

// The whole program: main menu B through both passes and the closing phase,
// the shell's closing page, and back to the main menu, with only the keys
// the pages name.
TEST(MirrorDemo, ChoiceBFromTheMainMenuRunsThroughAndReturns) {
  const std::string keys =
      "{enter}{enter}B{enter}" + KeysTo(Wait::End) + "{space}q";
  Rig rig(keys);
  const RunResult r = rig.run(QuantaMirage);
  EXPECT_EQ(r.how, RunResult::Ended);
  EXPECT_EQ(r.exit_code, 0);
  const Calls c = rig.calls();
  const std::string row = "OutTextXY 30 120 \" B.Silvered mirror experiments\"";
  const std::size_t menu2 = Nth(c, row, 2);
  ASSERT_NE(menu2, npos);
  EXPECT_NE(Find(c, "GetImage 318 219 375 275"), npos);
  EXPECT_LT(Find(c, "GetImage 318 219 375 275"), menu2);
  EXPECT_EQ(c.back(), "CloseGraph");
}

}  // namespace
}  // namespace qm::test
