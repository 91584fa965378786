// SPDX-License-Identifier: GPL-3.0-or-later
// The fight-for-the-photon game run by its keys over the headless back end:
// the scripted simple fight's detectors and runs, the difficult fight's
// heats for users who never press, who press early, and who type ahead, the
// catch animations' tones, the game-over page and every way out.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/fight_pages.h"
#include "shell/program.h"
#include "doubleslit/apparatus.h"
#include "tests/beamsplitter_support.h"

namespace qm::test {
namespace {

using namespace qm::test::mirror;
namespace pages = qm::game::pages;

using Calls = std::vector<std::string>;

// The game entered from the mirror demonstration's menu.
struct GameRun : MirrorRun {
  explicit GameRun(std::string_view keys) : MirrorRun("2" + std::string(keys)) {}
};

// Answers to the simple fight's waits: cycle 1, then P25 / P24 in turn.
constexpr std::string_view kSimpleFight = "1{up}{enter}{up}{enter}{up}{enter}{up}{enter}";

// A key that comes after the heat in progress is over: the longest heat with
// its catch animation takes under 8 s of virtual time.
std::string Later(std::string_view key) { return "{wait 9000}" + std::string(key); }

// The difficult fight from the game menu: the introduction answered with
// `start`, then one key for each heat's scores.
std::string HardFight(std::string_view start, std::string_view score_key = "x") {
  std::string keys = "2" + std::string(start);
  for (int heat = 0; heat < 5; ++heat) keys += Later(score_key);
  return keys;
}

// The rectangle of a "Rectangle x1 y1 x2 y2" call.
std::vector<int> Rect(const std::string& call) { return Args(call); }

// The user's detector is 40 x 25 at x 320; the computer's 31 x 30 at y 290.
bool IsUserDetector(const std::string& c) {
  const std::vector<int> r = Rect(c);
  return c.rfind("Rectangle ", 0) == 0 && r[0] == 320 && r[2] == 360 && r[3] - r[1] == 25;
}
bool IsProgramDetector(const std::string& c) {
  const std::vector<int> r = Rect(c);
  return c.rfind("Rectangle ", 0) == 0 && r[1] == 290 && r[3] == 320 && r[2] - r[0] == 31;
}

// The scores written after each heat: (the user's, the computer's).
std::vector<std::pair<std::string, std::string>> Scores(const Calls& c) {
  std::vector<std::pair<std::string, std::string>> v;
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    if (c[i].rfind("OutTextXY 450 235 ", 0) == 0 && c[i + 1].rfind("OutTextXY 450 330 ", 0) == 0)
      v.emplace_back(c[i].substr(18), c[i + 1].substr(18));
  }
  return v;
}

// Where the pair of packets was left standing: a put of the upright packet
// at x 303 with the horizontal one at y 287 that no identical pair repeats
// at once (the passage's own frames put each pair twice in a row).
std::vector<std::pair<int, int>> LeftPackets(const Calls& c) {
  std::vector<std::pair<int, int>> v;
  auto pair_at = [&](std::size_t i) {
    return i + 1 < c.size() && c[i].rfind("PutImage 303 ", 0) == 0 &&
           c[i + 1].rfind("PutImage ", 0) == 0 && c[i + 1].find(" 287 XOR") != npos;
  };
  for (std::size_t i = 0; i + 1 < c.size(); ++i) {
    if (!pair_at(i)) continue;
    const bool repeated = (pair_at(i + 2) && c[i] == c[i + 2] && c[i + 1] == c[i + 3]) ||
                          (i >= 2 && pair_at(i - 2) && c[i] == c[i - 2] && c[i + 1] == c[i - 1]);
    if (!repeated) v.emplace_back(Args(c[i])[1], Args(c[i + 1])[0]);
  }
  return v;
}

// Names of the game's pages drawn, in order, by their first line; other
// pages (the mirror demonstration's menu, the shell's) are left out.
std::vector<std::string> PageNames(const Rig& rig) {
  const std::pair<const char*, const pages::Page*> known[] = {
      {"menu", &pages::kMenu}, {"P23", &pages::kP23}, {"P24", &pages::kP24},
      {"P25", &pages::kP25},   {"P26", &pages::kP26}, {"P27", &pages::kP27},
      {"P28", &pages::kP28},   {"P29", &pages::kP29}};
  std::vector<std::string> names;
  for (const TranscriptPage& p : Pages(rig)) {
    for (const auto& [n, page] : known) {
      std::string first(page->lines.front());
      first.erase(first.find_last_not_of(' ') + 1);
      if (!p.lines.empty() && p.lines.front() == first) names.push_back(n);
    }
  }
  return names;
}

int CountOf(const std::vector<std::string>& v, std::string_view s) {
  int n = 0;
  for (const std::string& x : v) n += x == s;
  return n;
}

// ---- pages ----

TEST(GamePages, QuotedLinesAndWidths) {
  struct Case {
    const pages::Page& page;
    std::string_view first, last;
    qm::mirror::TextWindow window;
    int fill;
  };
  using qm::mirror::TextWindow;
  const Case cases[] = {
      {pages::kMenu, "MAKE ANOTHER SELECTION                           ",
       "                        PRESS 1 or 2 or  Quit    ", TextWindow::Bottom, 56},
      {pages::kP23, "The light wave has reached your detector and the ",
       "and advance your detector.    PRESS UPARROW      ", TextWindow::Bottom, 56},
      {pages::kP24, "This time the computer won. Now press uparrow and",
       "                          PRESS UPARROW          ", TextWindow::Bottom, 56},
      {pages::kP25, "You have won the fight for the photon.  Turn off ",
       "by pressing Enter.             PRESS ENTER       ", TextWindow::Bottom, 56},
      {pages::kP26, "You have cycled the ", "you move up wisely ", TextWindow::Left, 31},
      {pages::kP27, "you will be able to catch the photon before the  ",
       "beat you. Good luck.             PRESS SPACE     ", TextWindow::Bottom, 56},
      {pages::kP28, "Enter the uparrow key to catch up to and over-   ",
       "                                 PRESS UPARROW   ", TextWindow::Bottom, 56},
      {pages::kP29, "You can see your score. Start again with Enter   ",
       "Could the loser know when to vanish?   ENTER OR Q", TextWindow::Bottom, 56},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.first));
    const bool left = k.window == TextWindow::Left;
    ASSERT_EQ(k.page.lines.size(), left ? 19u : 5u);
    EXPECT_EQ(k.page.lines.front(), k.first);
    EXPECT_EQ(k.page.lines.back(), k.last);
    EXPECT_EQ(k.page.window, k.window);
    EXPECT_EQ(k.page.fill, k.fill);
    for (std::string_view line : k.page.lines) {
      if (left) {
        EXPECT_LE(line.size(), 20u) << line;
      } else {
        EXPECT_EQ(line.size(), 49u) << line;
      }
    }
  }
  // The pages quoted whole.
  EXPECT_EQ(pages::kMenu.lines[1], " 1. Simple fight for photon.                     ");
  EXPECT_EQ(pages::kMenu.lines[3], " 2. Difficult fight for photon                   ");
  EXPECT_EQ(pages::kP24.lines[1], "grab the photon again.                           ");
  EXPECT_EQ(pages::kP28.lines[1], "take the computer detector which will be moving. ");
  EXPECT_EQ(pages::kMenu.lines[2], std::string(49, ' '));
  for (const pages::Page* p : {&pages::kP24, &pages::kP28}) {
    EXPECT_EQ(p->lines[2], std::string(49, ' '));
    EXPECT_EQ(p->lines[3], std::string(49, ' '));
  }
}

// ---- the game menu ----

TEST(GameMenu, DetectorsAndLabelsAtTheirStartPlaces) {
  GameRun run("");
  const Calls& c = run.calls;
  const std::size_t at = Find(c, "Rectangle 320 253 360 278");
  ASSERT_NE(at, npos);
  EXPECT_EQ(c[at + 1], "OutTextXY 370 255 \"YOUR DETECTOR\"");
  EXPECT_EQ(c[at + 2], "Rectangle 369 290 400 320");
  EXPECT_EQ(c[at + 3], "OutTextXY 380 330 \"PROGRAM \"");
  EXPECT_EQ(c[at + 4], "OutTextXY 380 350 \"DETECTOR \"");
  EXPECT_EQ(FindLast(c, "SetTextStyle", at), FindLast(c, "SetTextStyle 2 0 4", at));
  EXPECT_EQ(PageNames(run.rig).back(), "menu");
  EXPECT_FALSE(run.returned);
}

TEST(GameMenu, OnlyOneTwoAndQAct) {
  // Other keys, arrows among them, are read and ignored; q leaves the game,
  // and the mirror demonstration returns at once without clearing the screen.
  GameRun run("x{enter}{up}3q");
  ASSERT_TRUE(run.returned);
  EXPECT_EQ(Count(run.calls, "ClearDevice", Find(run.calls, "Rectangle 320 253 360 278")), 0);
  EXPECT_EQ(CountOf(PageNames(run.rig), "menu"), 1);
}

// ---- the simple fight ----

TEST(SimpleFight, DetectorsMoveByTheScriptedTable) {
  GameRun run(std::string(kSimpleFight) + "q");
  ASSERT_TRUE(run.returned);
  const Calls& c = run.calls;
  std::vector<std::string> moves;
  for (std::size_t i = Find(c, "ReadKey 49"); i < c.size(); ++i)
    if (IsUserDetector(c[i]) || IsProgramDetector(c[i])) moves.push_back(c[i]);
  // User's tops 235 ... 181 and the computer's offsets 23, 41, 61 in turn;
  // then the menu draws both at their start places again.
  const std::vector<std::string> want = {
      "Rectangle 320 235 360 260", "Rectangle 392 290 423 320", "Rectangle 320 217 360 242",
      "Rectangle 410 290 441 320", "Rectangle 320 199 360 224", "Rectangle 430 290 461 320",
      "Rectangle 320 181 360 206", "Rectangle 320 253 360 278", "Rectangle 369 290 400 320"};
  EXPECT_EQ(moves, want);
  // Each jump clears 40 pixels from 9 left of the old rectangle.
  EXPECT_NE(Find(c, "SetViewPort 383 290 423 320 1"), npos);  // 23 -> 41
  EXPECT_NE(Find(c, "SetViewPort 401 290 441 320 1"), npos);  // 41 -> 61
  // The end of the fight clears both detectors.
  const std::size_t end = Find(c, "SetViewPort 320 181 360 220 1");
  ASSERT_NE(end, npos);
  EXPECT_EQ(c[end + 2], "SetViewPort 430 290 470 320 1");
}

TEST(SimpleFight, RunsStopAtTheirBounds) {
  GameRun run(std::string(kSimpleFight) + "q");
  // Stop bounds 100 (opening), 91, 82, 73, 64, 55, 46, 37: the packets stay
  // at the first step past the bound.
  const std::vector<std::pair<int, int>> want = {{179, 407}, {171, 413}, {162, 420}, {154, 426},
                                                 {146, 432}, {138, 439}, {130, 445}, {122, 452}};
  EXPECT_EQ(LeftPackets(run.calls), want);
}

TEST(SimpleFight, TurnsAndTheirPages) {
  GameRun run(std::string(kSimpleFight) + "q");
  const std::vector<std::string> want = {"menu", "P23", "P25", "P24", "P25", "P24",
                                         "P25",  "P24", "P25", "menu"};
  EXPECT_EQ(PageNames(run.rig), want);
  const Calls& c = run.calls;
  // P23 has no wait of its own: the opening run follows at once, and its
  // packets stay at the two detectors through the first wait, as the page
  // says they have reached them; they go after it (the horizontal one first).
  const std::size_t first_wait = Find(c, "ReadKey", Find(c, "ReadKey 49") + 1);
  const std::size_t removal = Find(c, "PutImage 407 287 XOR", first_wait);
  ASSERT_NE(removal, npos);
  EXPECT_EQ(c[removal + 1], "PutImage 303 179 XOR");
  EXPECT_NE(c[first_wait - 1], "PutImage 303 179 XOR");
  // After P24 the upper packet goes a second before the lower, after P25 the
  // lower first.
  const std::size_t p24 = Find(c, "ReadKey 72", Find(c, "Rectangle 392 290 423 320"));
  ASSERT_NE(p24, npos);
  EXPECT_EQ(c[p24 + 1], "Delay 1000");
  EXPECT_EQ(c[p24 + 2], "PutImage 303 162 XOR");
  EXPECT_EQ(c[p24 + 3], "Delay 1000");
  EXPECT_EQ(c[p24 + 4], "PutImage 420 287 XOR");
  const std::size_t p25 = Find(c, "ReadKey 13", p24);
  EXPECT_EQ(c[p25 + 2], "PutImage 426 287 XOR");
  EXPECT_EQ(c[p25 + 4], "PutImage 303 154 XOR");
}

TEST(SimpleFight, FirstWaitTakesRightRAndUpButNotEnter) {
  struct Case {
    std::string keys;
    bool continues;
  };
  const Case cases[] = {{"{right}", true}, {"r", true},        {"R", true},  {"{up}", true},
                        {"h", true},       {"H", true},        {"{ins}", false},
                        {"{enter}", false}, {"{space}", false}, {"{down}", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.keys);
    GameRun run("1" + k.keys);
    EXPECT_EQ(PageNames(run.rig).back(), k.continues ? "P25" : "P23");
  }
}

TEST(SimpleFight, QAtAnyWaitLeavesTheGame) {
  for (const std::string keys : {"1q", "1{up}q", "1{up}{enter}Q", "1{up}{enter}{up}q"}) {
    SCOPED_TRACE(keys);
    GameRun run(keys);
    EXPECT_TRUE(run.returned);
    EXPECT_NE(PageNames(run.rig).back(), "menu");  // the picture stays as it is
  }
}

// ---- the difficult fight ----

TEST(HardFight, UserWhoNeverPressesLosesEveryHeat) {
  GameRun run(HardFight("{space}"));
  const Calls& c = run.calls;
  const std::vector<std::pair<std::string, std::string>> want = {
      {"\"0\"", "\"1\""}, {"\"0\"", "\"2\""}, {"\"0\"", "\"3\""}, {"\"0\"", "\"4\""},
      {"\"0\"", "\"5\""}};
  EXPECT_EQ(Scores(c), want);
  // The computer's detector creeps 10 steps a heat: offsets 13, 26, ... 65
  // when each race starts.
  std::vector<int> offsets;
  for (std::size_t i = 0; (i = Find(c, "Delay 70", i)) != npos;) {
    std::size_t r = i;
    while (!IsProgramDetector(c[r])) --r;
    offsets.push_back(Args(c[r])[0] - 369);
    i = Find(c, "OutTextXY 450 235", i);
  }
  EXPECT_EQ(offsets, (std::vector<int>{13, 26, 39, 52, 65}));
  // The user's detector never moved.
  for (const std::string& call : c) {
    if (IsUserDetector(call)) {
      EXPECT_EQ(call, "Rectangle 320 253 360 278");
    }
  }
  EXPECT_EQ(PageNames(run.rig).back(), "P29");
}

TEST(HardFight, ElevenEarlyUpsWinEveryHeat) {
  // Typed ahead of the first heat: one is read in each of its first frames.
  GameRun run(HardFight("{space}{up*12}"));
  const Calls& c = run.calls;
  const auto scores = Scores(c);
  ASSERT_EQ(scores.size(), 5u);
  for (int h = 0; h < 5; ++h) {
    EXPECT_EQ(scores[static_cast<std::size_t>(h)].first, "\"" + std::to_string(h + 1) + "\"");
    EXPECT_EQ(scores[static_cast<std::size_t>(h)].second, "\"0\"");
  }
  // 9 pixels an Up up to yourpos 99: the twelfth Up leaves it at 145.
  std::vector<int> tops;
  for (std::size_t i = Find(c, "Rectangle 320 253 360 278"); i < Find(c, "Delay 10"); ++i)
    if (IsUserDetector(c[i])) tops.push_back(Args(c[i])[1]);
  EXPECT_EQ(tops, (std::vector<int>{253, 253, 235, 226, 217, 208, 199, 190, 181, 172, 163, 154,
                                    145, 145}));
  // The upper half reaches the raised detector in the first frame of every race.
  EXPECT_EQ(Count(c, "Delay 70"), 5);
}

TEST(HardFight, EachHeatEndsWithAPageThatAsksForAnyKey) {
  // The wait after each heat's scores takes any key: a page says so, and
  // says whose detector caught the photon.
  const auto trimmed = [](std::string_view s) {
    return std::string(s.substr(0, s.find_last_not_of(' ') + 1));
  };
  const struct {
    const char* what;
    std::string keys;
    int yours, computers;  // heat pages of each kind
  } cases[] = {
      {"the user never presses", HardFight("{space}"), 0, 5},
      {"eleven early Ups", HardFight("{space}{up*12}"), 5, 0},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    GameRun run(k.keys);
    const auto lines = run.rig.transcript_lines();
    int yours = 0, computers = 0, any_key = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      if (lines[i].rfind("--- page ", 0) != 0) continue;
      yours += lines[i + 1] == trimmed(pages::kHeatYours.lines.front());
      computers += lines[i + 1] == trimmed(pages::kHeatComputers.lines.front());
    }
    for (const std::string& line : lines) any_key += line.find("PRESS ANY KEY") != std::string::npos;
    EXPECT_EQ(yours, k.yours);
    EXPECT_EQ(computers, k.computers);
    EXPECT_EQ(any_key, 5);
  }
}

TEST(HardFight, KeysTypedAheadOfAHeat) {
  // Ups typed before Space go to the introduction's wait; those typed with
  // it wait for the first heat and are read one a frame. The Up that
  // dismisses the first scores is read as its 0 there; its scan code
  // reaches the second heat's first frame. An x typed during the second
  // heat's race waits for that heat's scores.
  const std::string keys = "2{up}{up}{space}{up}{up}{up}" + Later("{up}") + "{wait 5000}x";
  GameRun run(keys);
  const Calls& c = run.calls;
  // The frames of each heat's phase 1 end with Delay 20; any other delay
  // comes before the heat.
  auto frame_of = [&](std::size_t at) {
    std::size_t start = at;
    while (start > 0 && !(c[start].rfind("Delay ", 0) == 0 && c[start] != "Delay 20")) --start;
    return Count(c, "Delay 20", start, at) + 1;
  };
  std::vector<std::pair<int, std::string>> reads;  // (frame, key) of keys read in phase 1
  for (std::size_t i = 0; i + 1 < c.size(); ++i)
    if (c[i] == "KeyPressed 1") reads.emplace_back(frame_of(i), c[i + 1]);
  const std::vector<std::pair<int, std::string>> want = {
      {1, "ReadKey 0"}, {2, "ReadKey 0"}, {3, "ReadKey 0"}, {1, "ReadKey 72"}};
  EXPECT_EQ(reads, want);
  ASSERT_GE(Scores(c).size(), 2u);
  const std::size_t second = Find(c, "OutTextXY 450 330", Find(c, "OutTextXY 450 330") + 1);
  // The heat's page comes between the scores and the key that answers it.
  const std::size_t read = Find(c, "ReadKey", second);
  ASSERT_NE(read, npos);
  EXPECT_EQ(c[read], "ReadKey 120");
  EXPECT_EQ(Count(c, "ReadKey", second, read), 0);
  EXPECT_EQ(Count(c, "KeyPressed", second, read), 0);
  // Four Ups in all: the detector stands at 244 - 36.
  std::size_t last_user = npos;
  for (std::size_t i = 0; i < c.size(); ++i)
    if (IsUserDetector(c[i])) last_user = i;
  ASSERT_NE(last_user, npos);
  EXPECT_EQ(c[last_user], "Rectangle 320 208 360 233");
}

TEST(HardFight, AnyOtherKeyLiftsTheDetectorWithoutAdvancing) {
  GameRun run("2{space}x" + Later("x"));
  const Calls& c = run.calls;
  const std::size_t read = Find(c, "ReadKey 120");
  ASSERT_NE(read, npos);
  EXPECT_EQ(c[read + 1], "SetViewPort 320 253 360 292 1");
  EXPECT_EQ(c[read + 5], "Rectangle 320 244 360 269");
  // yourpos is still 0: the computer takes the heat.
  ASSERT_FALSE(Scores(c).empty());
  EXPECT_EQ(Scores(c)[0].second, "\"1\"");
}

TEST(HardFight, RaceIsPacedAndDecidedWhereItStops) {
  GameRun run("2{space}" + Later("x"));
  const Calls& c = run.calls;
  // The no-key race: 29 frames (the lower half 11 pixels into the detector
  // at offset 13 at step 88), each holding both packets on the screen.
  const std::size_t first = Find(c, "Delay 70");
  ASSERT_NE(first, npos);
  EXPECT_EQ(c[first - 2], "PutImage 303 87 XOR");
  EXPECT_EQ(c[first - 1], "PutImage 479 287 XOR");
  const std::size_t left = Find(c, "ClearViewPort", first);  // the score places
  EXPECT_EQ(Count(c, "Delay 70", first, left), 29);
  EXPECT_EQ(c[left - 3], "PutImage 303 165 XOR");  // n2 = 88, left standing
  EXPECT_EQ(c[left - 2], "PutImage 400 287 XOR");
  // Virtual time: the race takes seconds, not a blink.
  const std::string t = run.rig.trace.str();
  auto time_of = [&](std::size_t line) {
    std::size_t pos = 0;
    for (std::size_t i = 0; i < line; ++i) pos = t.find('\n', pos) + 1;
    return std::stol(t.substr(pos));
  };
  const long race_ms = time_of(left) - time_of(first);
  EXPECT_GE(race_ms, 2000);
  EXPECT_LE(race_ms, 4000);
}

// The speaker calls of a catch animation, from its first tone up to the
// next heat.
std::vector<std::string> Tones(const Calls& c, std::size_t from) {
  std::vector<std::string> v;
  const std::size_t to = Find(c, "Delay 20", from);
  for (std::size_t i = Find(c, "Sound", from); i < std::min(to, c.size()); ++i)
    if (c[i].rfind("Sound", 0) == 0 || c[i].rfind("NoSound", 0) == 0 || c[i] == "Delay 10")
      v.push_back(c[i]);
  return v;
}

TEST(HardFight, CatchAnimationsSoundFallingTones) {
  {
    SCOPED_TRACE("the user catches: 995 down to 525 Hz, 10 ms a step, then 5 drops");
    GameRun run("2{space}{up*11}" + Later("x"));
    std::vector<std::string> want;
    for (int i = 1; i <= 95; ++i) {
      want.push_back("Sound " + std::to_string(1000 - 5 * i));
      want.push_back("Delay 10");
    }
    want.push_back("NoSound");
    for (int j = 0; j < 5; ++j) want.insert(want.end(), {"Sound 600", "Delay 10", "NoSound"});
    EXPECT_EQ(Tones(run.calls, Find(run.calls, "ReadKey 120")), want);
  }
  {
    SCOPED_TRACE("the computer catches: 1000 down to 455 Hz, then 6 slides");
    GameRun run("2{space}" + Later("x"));
    std::vector<std::string> want;
    for (int i = 0; i <= 109; ++i) want.push_back("Sound " + std::to_string(1000 - 5 * i));
    want.push_back("NoSound");
    for (int j = 0; j < 6; ++j) want.insert(want.end(), {"Sound 600", "Delay 10", "NoSound"});
    EXPECT_EQ(Tones(run.calls, Find(run.calls, "ReadKey 120")), want);
  }
}

TEST(HardFight, WinnersPacketDropsIntoItsDetector) {
  GameRun run("2{space}{up*11}" + Later("x"));
  const Calls& c = run.calls;
  // The race stops after its first frame (n2 = 4): the upper packet stands
  // at y 90 and drops 5 pixels, one a tone.
  const std::size_t from = Find(c, "Sound 600", Find(c, "NoSound"));  // after the sweep
  ASSERT_NE(from, npos);
  EXPECT_EQ(c[from - 3], "PutImage 303 90 XOR");
  EXPECT_EQ(c[from - 1], "PutImage 303 91 XOR");
  const std::size_t last = FindLast(c, "NoSound", Find(c, "Delay 20", from));
  EXPECT_EQ(c[Find(c, "PutImage", last)], "PutImage 303 95 XOR");
}

TEST(HardFight, HeatPageTwiceAtTheStartOfAGame) {
  GameRun run(HardFight("{space}") + "{enter}");
  const std::vector<std::string> names = PageNames(run.rig);
  // Menu, P26, P27, P28 twice and once more for each later heat, P29; the
  // new game starts with P28 twice again, without the introduction.
  std::vector<std::string> want = {"menu", "P26", "P27", "P28", "P28", "P28",
                                   "P28",  "P28", "P28", "P29", "P28", "P28"};
  EXPECT_EQ(names, want);
}

TEST(HardFight, GameOverKeys) {
  struct Case {
    std::string key;
    std::string after;  // the page that follows
    bool new_game;
  };
  const Case cases[] = {{"{enter}", "P28", true},
                        {"{right}", "P28", true},
                        {"r", "P29", false},
                        {"{space}", "P29", false},
                        {"q", "menu", false},
                        {"{pgdn}", "P28", true},  // as Enter, which the page names
                        {"{pgup}", "P29", false}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.key);
    GameRun run(HardFight("{space}") + k.key);
    const Calls& c = run.calls;
    EXPECT_EQ(PageNames(run.rig).back(), k.after);
    EXPECT_FALSE(run.returned);  // Q leaves the fight, not the game
    const std::size_t zero = Find(c, "OutTextXY 450 235 \"0\"", Find(c, "OutTextXY 450 330 \"5\""));
    EXPECT_EQ(zero != npos, k.new_game);
    if (k.new_game) {
      EXPECT_EQ(c[zero + 1], "OutTextXY 450 330 \"0\"");
      // The detectors were cleared where they stood (offset 65, never moved).
      const std::size_t cleared = FindLast(c, "SetViewPort 425 290 465 320 1", zero);
      ASSERT_NE(cleared, npos);
      EXPECT_EQ(c[cleared + 2], "SetViewPort 320 244 360 283 1");
      EXPECT_GT(cleared, FindLast(c, "ReadKey", zero));
    }
  }
}

TEST(HardFight, NewGameStartsFromScratch) {
  GameRun run(HardFight("{space}") + "{enter}{up*11}" + Later("x"));
  const auto scores = Scores(run.calls);
  ASSERT_GE(scores.size(), 7u);  // five heats, the zeros of the new game, one heat
  EXPECT_EQ(scores[5], std::make_pair(std::string("\"0\""), std::string("\"0\"")));
  EXPECT_EQ(scores[6], std::make_pair(std::string("\"1\""), std::string("\"0\"")));
}

TEST(HardFight, QEndsTheFightAndReturnsToTheGameMenu) {
  struct Case {
    std::string keys;
    const char* where;
  };
  const Case cases[] = {{"2q", "introduction"},
                        {"2{space}{wait 400}q", "phase 1 of the first heat"},
                        {HardFight("{space}") + "q", "game over"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.where);
    GameRun run(k.keys + "q");
    ASSERT_TRUE(run.returned);
    const std::vector<std::string> names = PageNames(run.rig);
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 1], "menu");
    // The game menu drew both detectors at their start places once more.
    const Calls& c = run.calls;
    const std::size_t menu = FindLast(c, "Rectangle 320 253 360 278", c.size());
    EXPECT_EQ(c[menu + 2], "Rectangle 369 290 400 320");
  }
  // Q in a frame: both packets go at once, without that frame's delay.
  GameRun run("2{space}{wait 400}q");
  const Calls& c = run.calls;
  const std::size_t q = Find(c, "ReadKey 113");
  ASSERT_NE(q, npos);
  EXPECT_EQ(c[q + 1].rfind("PutImage", 0), 0u);
  EXPECT_EQ(c[q + 2].rfind("PutImage", 0), 0u);
  EXPECT_EQ(c[q + 3].rfind("SetViewPort", 0), 0u);  // Cleartext
}

// ---- the whole program ----

TEST(GameFromTheMainMenu, BothFightsAndBackWithTheNamedKeys) {
  std::string keys = "{enter}{enter}B{enter}2";
  keys += kSimpleFight;
  keys += HardFight("{space}{up*11}");
  keys += "qq{space}q";  // game over, game menu, closing page, main menu
  Rig rig(keys);
  const RunResult r = rig.run(QuantaMirage);
  EXPECT_EQ(r.how, RunResult::Ended);
  EXPECT_EQ(r.exit_code, 0);
  const std::vector<std::string> names = PageNames(rig);
  EXPECT_EQ(CountOf(names, "menu"), 3);
  EXPECT_EQ(CountOf(names, "P25"), 4);
  EXPECT_EQ(CountOf(names, "P29"), 1);
  const auto scores = Scores(rig.calls());
  ASSERT_EQ(scores.size(), 5u);
  EXPECT_EQ(scores.back(), std::make_pair(std::string("\"5\""), std::string("\"0\"")));
  EXPECT_EQ(rig.calls().back(), "CloseGraph");
}

}  // namespace
}  // namespace qm::test
