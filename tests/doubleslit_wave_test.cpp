// SPDX-License-Identifier: GPL-3.0-or-later
// The wave demonstration: the beam phase, the two passes with their pushes,
// image saves and wall repairs, the counter mode with its box, ticks, pauses,
// count plot and closing labels, and the keys that end or repeat it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "common/screen.h"
#include "doubleslit/waves.h"
#include "doubleslit/apparatus.h"
#include "platform/graph.h"
#include "tests/doubleslit_support.h"
#include "tests/rig.h"

namespace qm::test {
namespace {

using namespace ds;
using Calls = std::vector<std::string>;

// Every traced operation, PutPixel included.
const std::vector<std::string> kAllOps = {
    "SetViewPort", "ClearViewPort", "ClearDevice", "SetColor",  "SetBkColor", "SetWriteMode",
    "SetLineStyle", "SetTextStyle", "SetUserCharSize", "SetTextJustify", "Line", "Rectangle",
    "PutPixel",    "OutTextXY",     "GetImage",    "PutImage",  "Sound",      "NoSound",
    "Delay",       "ReadKey",       "KeyPressed",  "InitGraph"};

const char* const kPage1 = "PRESS THE  ENTER  KEY        ";  // also 3, 5, 7
const char* const kPage2 = "PRESS THE RIGHT ARROW KEY        ";
const char* const kPage4 = "PRESS SPACE THEN RIGHT ARROW";
const char* const kPage8 = "PRESS RIGHT ARROW KEY  OR Q)UIT";  // also 88
const char* const kPage9 = "PRESS THE UP ARROW  KEY  OR Q)UIT      ";
const char* const kPage10 = "PRESS THE ENTER KEY THEN RIGHT ARROW      ";  // also 11
const char* const kPage12 = "PRESS THE ENTER KEY OR  Q)UIT             ";
const char* const kPage13 = "PRESS SPACE OR R)EPEAT OR Q)UIT      ";  // also 135

struct Screen {
  Adapter adapter;
  const char* repair;      // the wall repair line of every frame
  const char* beam_clear;  // the beam box cleared when the beam has reached the wall
  const char* beam_clear2;  // the same in the counter's second pass (one frame from n = 80)
  int plate;               // 4 * d + speedA
};
const Screen kVga{Adapter::VGA, "Line 311 36 311 193", "SetViewPort 232 129 310 147 1",
                  "SetViewPort 232 129 312 147 1", 88};
const Screen kCga{Adapter::CGA, "Line 155 15 155 80", "SetViewPort 115 54 154 62 1",
                  "SetViewPort 115 54 195 62 1", 84};

// Runs makewave on the stage of sub-menu choice 2 (or, with counter, of
// choice 3) and keeps the last key.
struct WaveRun {
  WaveRun(const Screen& screen, const std::string& keys, bool counter,
          std::vector<std::string> ops = kAllOps)
      : rig(keys, screen.adapter, std::move(ops)) {
    result = rig.run([&] {
      Session s;
      WaveStage(s);
      WaveDemo demo(s.apparatus, s.windows, s.paths, counter);
      // The last key is kept however the run stops.
      struct Keep {
        const WaveDemo& demo;
        char& ch;
        ~Keep() { ch = demo.key(); }
      } keep{demo, ch};
      outcome = demo.makewave();
    });
    calls = rig.calls();
  }
  Rig rig;
  RunResult result;
  char ch = 0;
  Outcome outcome = Outcome::Repeat;  // Repeat: makewave did not return
  Calls calls;
};

// Frame numbers (n after its advance) at which calls starting with `what`
// happen between from and to. Frame n ends with its n-th wall repair after
// the beam phase's own repair at `beam_end`; `before_repair` is for calls
// made before the frame's repair (the push waits).
std::vector<int> FramesOf(const Calls& calls, const Screen& s, std::size_t beam_end,
                          std::size_t to, std::string_view what, bool before_repair) {
  std::vector<int> frames;
  int repairs = 0;
  for (std::size_t i = beam_end + 1; i < to; ++i) {
    if (calls[i] == s.repair) ++repairs;
    if (calls[i].rfind(what, 0) == 0) frames.push_back(repairs + (before_repair ? 1 : 0));
  }
  return frames;
}

// The n of each push wait: the ReadKey of the 0 that starts the right arrow.
std::vector<int> Pushes(const Calls& calls, const Screen& s, std::size_t beam_end,
                        std::size_t to) {
  return FramesOf(calls, s, beam_end, to, "ReadKey 0", true);
}

// The beam phase's last clear and repair, from `from` on.
std::size_t BeamEnd(const Calls& calls, const Screen& s, std::size_t from,
                    bool second_counter_pass = false) {
  const std::size_t clear = Find(calls, second_counter_pass ? s.beam_clear2 : s.beam_clear, from);
  if (clear == npos) return npos;
  return Find(calls, s.repair, clear);
}

const std::string kWaveKeys = "{enter}{right}{right*5}{enter} {right}{wait 2000}{right*5}{enter}";

TEST(WaveMode, BeamPassesPushesAndPageOrder) {
  for (const Screen& s : {kVga, kCga}) {
    SCOPED_TRACE(s.repair);
    WaveRun run(s, kWaveKeys, false);
    const Calls& c = run.calls;
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(run.ch, '\r');

    const std::size_t page2 = Prompt(c, kPage2);
    const std::size_t page3 = Prompt(c, kPage1, 2);
    const std::size_t page4 = Prompt(c, kPage4);
    const std::size_t page5 = Prompt(c, kPage1, 3);
    ASSERT_NE(page5, npos);
    ASSERT_LT(page2, page3);

    // The beam reaches the wall after 79 frames (40 on 320 x 200); the clear
    // that ends the phase spans it.
    const std::size_t beam1 = BeamEnd(c, s, page2);
    ASSERT_LT(beam1, page3);
    // Pass 1: 88 frames (84), pushes every 15.
    EXPECT_EQ(Count(c, s.repair, beam1 + 1, page3), s.plate);
    EXPECT_EQ(Pushes(c, s, beam1, page3), (std::vector<int>{15, 30, 45, 60, 75}));
    // Pass 2 after the two waits of page 4: the beam again, 80 frames.
    const std::size_t beam2 = BeamEnd(c, s, page4);
    ASSERT_LT(beam2, page5);
    EXPECT_EQ(Count(c, s.repair, beam2 + 1, page5), 80);
    EXPECT_EQ(Pushes(c, s, beam2, page5), (std::vector<int>{15, 30, 45, 60, 75}));
    // A typed-ahead key is looked for at the end of each pass only.
    EXPECT_EQ(Count(c, "KeyPressed", 0, c.size()), 2);
  }
}

TEST(WaveMode, ImageSavesAndPutBacks) {
  struct Case {
    Screen s;
    int pass1_saves;
    const char* pass1_put;
    const char* pass2_save;
    const char* pass2_put;
  };
  for (const Case& k : {Case{kVga, 9, "PutImage 313 89 XOR", "GetImage 311 89 477 193",
                             "PutImage 313 89 XOR"},
                        Case{kCga, 5, "PutImage 156 37 XOR", "GetImage 155 37 238 80",
                             "PutImage 156 37 XOR"}}) {
    SCOPED_TRACE(k.s.repair);
    WaveRun run(k.s, kWaveKeys, false);
    const Calls& c = run.calls;
    const std::size_t page3 = Prompt(c, kPage1, 2), page4 = Prompt(c, kPage4),
                      page5 = Prompt(c, kPage1, 3);
    const std::size_t beam1 = BeamEnd(c, k.s, Prompt(c, kPage2));
    // Saved while n is 79 to 87 (83), each put back in the same frame where
    // it was taken: the region grows with the wave front.
    const std::vector<int> saves = FramesOf(c, k.s, beam1, page3, "GetImage", true);
    ASSERT_EQ(static_cast<int>(saves.size()), k.pass1_saves);
    EXPECT_EQ(saves.front(), 79);
    EXPECT_EQ(Count(c, k.pass1_put, beam1, page3), k.pass1_saves);
    const std::size_t first = Find(c, "GetImage", beam1);
    const auto a = Args(c[first]), b = Args(c[Find(c, "GetImage", first + 1)]);
    EXPECT_EQ(b[2] - a[2], k.s.adapter == Adapter::VGA ? 2 : 1);
    // In pass 2 one save, at n = 79, put back shifted right by speed2I.
    const std::size_t beam2 = BeamEnd(c, k.s, page4);
    EXPECT_EQ(FramesOf(c, k.s, beam2, page5, "GetImage", true), std::vector<int>{79});
    EXPECT_EQ(Count(c, k.pass2_save, beam2, page5), 1);
    EXPECT_EQ(Count(c, k.pass2_put, beam2, page5), 1);
  }
}

TEST(WaveMode, WaveFrontsOnTheLargeScreen) {
  WaveRun run(kVga, kWaveKeys, false);
  const Calls& c = run.calls;
  const std::size_t page3 = Prompt(c, kPage1, 2), page4 = Prompt(c, kPage4),
                    page5 = Prompt(c, kPage1, 3);
  const std::size_t beam1 = BeamEnd(c, kVga, Prompt(c, kPage2));
  // Pass 1: the upper wave (colorit) and the lower one (white) start in front
  // of their holes and meet on the beam axis at the plate.
  for (const char* pixel : {"PutPixel 313 119 14", "PutPixel 313 159 15", "PutPixel 469 137 14",
                            "PutPixel 469 140 15", "PutPixel 483 139 14", "PutPixel 483 139 15",
                            "PutPixel 484 139 14"})
    EXPECT_GT(Count(c, pixel, beam1, page3), 0) << pixel;
  EXPECT_EQ(Count(c, "PutPixel 485 ", beam1, page3), 0);
  // Pass 2: white below the lower hole, yellow from the upper one, steeper.
  const std::size_t beam2 = BeamEnd(c, kVga, page4);
  for (const char* pixel : {"PutPixel 313 174 15", "PutPixel 483 183 15", "PutPixel 313 121 14",
                            "PutPixel 467 168 14"})
    EXPECT_GT(Count(c, pixel, beam2, page5), 0) << pixel;
  // The flowing beam stops d + 1 pixels short of the wall.
  int beam_right = 0;
  for (std::size_t i = beam1; i < page3; ++i) {
    const auto v = Args(c[i]);
    if (c[i].rfind("PutPixel", 0) == 0 && v[0] < 311 && v[1] >= 129 && v[1] <= 147)
      beam_right = std::max(beam_right, v[0]);
  }
  EXPECT_EQ(beam_right, 308);
}

// Counter mode: the keys of a whole run on both screens (page 10 comes before
// the push at 90 on both).
const std::string kCounterKeys =
    "{enter}{right}{right*5}{enter}{right}{up}{enter}{right}{wait 1000}{right*4}{enter}  {enter}";

struct CounterScreen {
  Screen s;
  std::vector<std::string> box;     // makecounter's lines, save and labels
  std::vector<int> rows;            // PutImage rows of the box, in order
  int x0;                           // left edge of the box
  int pass1_tones;                  // frames with a tone before the counter moves
  std::vector<int> ticks, pauses;   // frames of the ticks and pauses while it moves
  std::vector<std::string> labels;  // the closing labels
};

std::vector<int> Range(int from, int to, int step) {
  std::vector<int> v;
  for (int i = from; i <= to; i += step) v.push_back(i);
  return v;
}
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
  std::vector<int> v;
  for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

const CounterScreen kCounterVga{
    kVga,
    {"Line 489 126 569 126", "Line 489 150 569 150", "Line 489 126 489 150",
     "Line 569 126 569 150", "GetImage 489 126 569 150", "OutTextXY 489 174 \" PHOTO \"",
     "OutTextXY 489 203 \"COUNTER\""},
    {126, 0, 0, 65, 65, 130, 130, 195, 195, 260},
    489,
    12,
    Join({{90}, Range(93, 120, 3), Range(121, 130, 1), {132, 135, 138}}),
    {90, 120, 130, 140},
    {"OutTextXY 372 126 \"COUNTS \"", "OutTextXY 372 150 \" PER  \"",
     "OutTextXY 372 174 \"SECOND \"", "Line 489 109 559 109", "OutTextXY 555 102 \">\""}};

const CounterScreen kCounterCga{
    kCga,
    {"Line 244 53 284 53", "Line 244 63 284 63", "Line 244 53 244 63", "Line 284 53 284 63",
     "GetImage 244 53 284 63", "OutTextXY 244 73 \" PHOTO \"", "OutTextXY 244 85 \"COUNTER\""},
    {53, 0, 0, 27, 27, 54, 54, 81, 81, 108},
    244,
    16,
    Join({{86, 88, 90}, Range(91, 95, 1), {96, 98, 100}}),
    {85, 90, 95, 100},
    {"OutTextXY 185 53 \"COUNTS \"", "OutTextXY 185 63 \" PER  \"", "OutTextXY 185 73 \"SECOND \"",
     "Line 244 46 279 46", "OutTextXY 277 43 \">\""}};

TEST(CounterMode, BoxTicksPausesAndLabels) {
  for (const CounterScreen& k : {kCounterVga, kCounterCga}) {
    SCOPED_TRACE(k.s.repair);
    WaveRun run(k.s, kCounterKeys, true);
    const Calls& c = run.calls;
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(run.ch, '\r');

    const std::size_t page8 = Prompt(c, kPage8);
    const std::size_t page88 = Prompt(c, kPage8, 2);
    const std::size_t page9 = Prompt(c, kPage9);
    const std::size_t page12 = Prompt(c, kPage12);
    ASSERT_NE(Prompt(c, kPage13, 2), npos);
    ASSERT_LT(page8, page88);

    // The box beside the plate line, drawn, saved empty, then labelled.
    const std::size_t box = Find(c, k.box.front());
    ASSERT_LT(box, page8);
    for (std::size_t i = 0; i < k.box.size(); ++i) EXPECT_EQ(c[box + i], k.box[i]);

    // Pass 1: 100 frames, pushes up to 90, a tone in every frame past the plate.
    const std::size_t beam1 = BeamEnd(c, k.s, page88);
    EXPECT_EQ(Count(c, k.s.repair, beam1 + 1, page9), 100);
    EXPECT_EQ(Pushes(c, k.s, beam1, page9), (std::vector<int>{15, 30, 45, 60, 75, 90}));
    EXPECT_EQ(Count(c, "Sound 400", beam1, page9), k.pass1_tones);
    EXPECT_EQ(FramesOf(c, k.s, beam1, page9, "Sound 400", true).front(), k.s.plate + 1);
    const std::size_t page10 = Prompt(c, kPage10);
    EXPECT_EQ(FramesOf(c, k.s, beam1, page10, "Sound", false).size(), 1u);

    // Pass 2: the beam phase is a single frame; then the schedule.
    const std::size_t page11 = Prompt(c, kPage10, 2);
    const std::size_t beam2 = BeamEnd(c, k.s, page11, true);
    ASSERT_LT(beam2, page12);
    EXPECT_EQ(FramesOf(c, k.s, beam2, page12, "Sound 400", false), k.ticks);
    EXPECT_EQ(FramesOf(c, k.s, beam2, page12, "ReadKey 0", false), k.pauses);
    EXPECT_EQ(Count(c, "ReadKey 0", page11, beam2), 1);  // the right arrow after page 11

    // The box moves from its start place to row 0 and then down a row at
    // each pause.
    std::vector<int> rows;
    for (std::size_t i = page9; i < page12; ++i)
      if (c[i].rfind("PutImage " + std::to_string(k.x0) + " ", 0) == 0) rows.push_back(Args(c[i])[1]);
    EXPECT_EQ(rows, k.rows);
    // The first move wipes the labels in colour 0.
    const std::size_t wipe = Find(c, "SetColor 0", page9);
    EXPECT_EQ(c[wipe + 1], k.box[5]);
    EXPECT_EQ(c[wipe + 2], k.box[6]);

    // The closing labels after page 135.
    const std::size_t labels = Find(c, k.labels.front(), Prompt(c, kPage13, 2));
    ASSERT_NE(labels, npos);
    for (std::size_t i = 0; i < k.labels.size(); ++i) EXPECT_EQ(c[labels + i], k.labels[i]);
  }
}

TEST(CounterMode, CountPlotPoints) {
  for (const CounterScreen& k : {kCounterVga, kCounterCga}) {
    SCOPED_TRACE(k.s.repair);
    WaveRun run(k.s, kCounterKeys, true, {"PutPixel", "ReadKey"});
    const int base = k.x0 + (k.s.adapter == Adapter::VGA ? 80 : 40);
    std::vector<std::pair<int, int>> plot;
    for (const std::string& call : run.calls) {
      if (call.rfind("PutPixel", 0) != 0) continue;
      const auto v = Args(call);
      if (v[0] >= base) plot.emplace_back(v[0], v[1]);
    }
    // k = 0..30, 30..60, 60..90, 90..120: the first point of each later range
    // is plotted again.
    ASSERT_EQ(plot.size(), 124u);
    const double my = k.s.adapter == Adapter::VGA ? 479 / 199.0 : 1.0;
    const int speed0 = k.s.adapter == Adapter::VGA ? 80 : 40;
    std::vector<int> ks = Join({Range(0, 30, 1), Range(30, 60, 1), Range(60, 90, 1),
                                Range(90, 120, 1)});
    for (std::size_t i = 0; i < ks.size(); ++i) {
      EXPECT_EQ(plot[i].second, Round(my * 27 * ks[i] / 30)) << "k " << ks[i];
      if (ks[i] % 30 == 15) {
        EXPECT_EQ(plot[i].first, base) << "k " << ks[i];  // dark fringes
      }
    }
    EXPECT_EQ(plot[ks.size() - 1].second, Round(my * 108));
    // Full swing at k = 60 (entry 61), the row of the beam axis.
    EXPECT_EQ(plot[61], std::make_pair(base + Round(speed0 * 0.85), Round(my * 54)));
    EXPECT_EQ(std::max_element(plot.begin(), plot.end())->first, plot[61].first);
    if (k.s.adapter == Adapter::VGA) {
      const std::set<std::pair<int, int>> points(plot.begin(), plot.end());
      for (const auto& p : {std::make_pair(637, 130), std::make_pair(603, 65),
                            std::make_pair(603, 195), std::make_pair(569, 0),
                            std::make_pair(569, 260)})
        EXPECT_TRUE(points.count(p)) << p.first << "," << p.second;
    }
  }
}

TEST(CounterMode, RepeatOnRStartsAgainFromPage7) {
  // R repeats wherever the prompt that offers it stands: page 13, page 135
  // and the closing labels (drawn under page 135's prompt).
  const std::string to12 =
      "{enter}{right}{right*5}{enter}{right}{up}{enter}{right}{wait 1000}{right*4}{enter}";
  const struct {
    const char* what;
    std::string keys;
    bool labels;  // the closing labels were drawn first
  } cases[] = {
      {"page 13", to12 + "r", false},
      {"page 135", to12 + " R", false},
      {"the labels", to12 + "  R", true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    WaveRun run(kVga, k.keys + "Q", true, {"OutTextXY", "ClearDevice", "ReadKey", "Line"});
    const Calls& c = run.calls;
    EXPECT_EQ(run.result.how, RunResult::Ended);
    EXPECT_EQ(run.ch, 'Q');
    EXPECT_EQ(run.outcome, Outcome::Quit);
    const std::size_t labels = Find(c, "OutTextXY 555 102 \">\"");
    EXPECT_EQ(labels != npos, k.labels);
    const std::size_t clear = Find(c, "ClearDevice", Prompt(c, kPage12));
    ASSERT_NE(clear, npos);
    EXPECT_EQ(c[clear + 1], "Line 311 0 311 408");  // the wall again
    EXPECT_EQ(Prompt(c, kPage1, 1, clear), Prompt(c, kPage1, 2));  // page 7 once more
    EXPECT_EQ(Prompt(c, kPage8, 1, clear), npos);
    // Page 135 only when it was not left out by R at page 13.
    EXPECT_EQ(Prompt(c, kPage13, 2) < clear, k.keys.back() != 'r');
  }
}

TEST(CounterMode, TheWallAndPlateStandAgainAfterTheLastPages) {
  // The clears after page 135 reach across the wall and the plate line:
  // both are drawn again, with the holes, before the closing labels.
  const std::string keys =
      "{enter}{right}{right*5}{enter}{right}{up}{enter}{right}{wait 1000}{right*4}{enter} ";
  for (const Screen& s : {kVga, kCga}) {
    SCOPED_TRACE(s.repair);
    WaveRun run(s, keys + " ", true, {"OutTextXY", "Line", "SetWriteMode", "ReadKey"});
    const Calls& c = run.calls;
    const std::size_t page135 = Prompt(c, kPage13, 2);
    ASSERT_NE(page135, npos);
    const int wall = s.adapter == Adapter::VGA ? 311 : 155;
    const int bottom = s.adapter == Adapter::VGA ? 408 : 187;
    const std::size_t redraw =
        Find(c, "Line " + std::to_string(wall) + " 0 " + std::to_string(wall) + " " +
                    std::to_string(bottom), page135);
    std::size_t words = npos;
    for (std::size_t i = page135; i < c.size() && words == npos; ++i)
      if (c[i].find("\"COUNTS \"") != std::string::npos) words = i;
    ASSERT_NE(words, npos);
    EXPECT_LT(redraw, words);
  }
}

struct QuitCase {
  bool counter;
  std::string keys;
  bool ends;         // makewave returns (else it still waits for a key)
  const char* last;  // the last prompt shown
  int occurrence;    // of that prompt
};

TEST(WaveKeys, QuitAndKeysThePromptsDoNotName) {
  const std::string p1 = "{enter}{right}{right*5}";            // to page 3
  const std::string c1 = "{enter}{right}{right*5}{enter}{right}";  // to page 9
  const std::string c2 = c1 + "{up}{enter}{right}{wait 1000}{right*4}";  // to page 12
  const QuitCase cases[] = {
      {false, "Q", true, kPage1, 1},
      {false, "q", true, kPage1, 1},
      {false, "{enter}Q", true, kPage2, 1},
      {false, p1 + "Q", false, kPage1, 2},  // page 3 takes only Enter
      {false, p1 + "{enter}Q", true, kPage4, 1},
      {false, p1 + "{enter} Q", true, kPage4, 1},
      {false, p1 + "{enter}{right}Q", true, kPage4, 1},  // the arrow does not answer Space
      {false, p1 + "{enter} {right}{wait 2000}{right*5}Q", true, kPage1, 3},
      {false, p1 + "{enter} {right}{wait 2000}{right*4}Q", false, kPage4, 1},  // pushes: arrow only
      {true, "Q", true, kPage1, 1},
      {true, "{enter}Q", true, kPage8, 2},  // page 88 is shown before the return
      {true, "{enter}{right}Q", true, kPage8, 2},  // Q at a push under page 88's prompt
      {true, "{enter}{right}{right}Q", true, kPage8, 2},
      {true, "{enter}{right}{right*5}Q", false, kPage10, 1},  // page 10: Q only ends the wait
      {true, c1 + "Q", true, kPage9, 1},
      {true, c1 + "{enter}Q", true, kPage9, 1},  // only up or Q end page 9's wait
      {true, c1 + "h{enter}Q", false, kPage10, 2},  // a typed h is the up arrow there
      {true, c2 + "Q", true, kPage12, 1},
      {true, c2 + "{enter}Q", true, kPage13, 1},
      {true, c2 + "{enter} Q", true, kPage13, 2},
      {true, c2 + "{enter}  Q", true, kPage13, 2},  // the labels keep page 135's prompt
      {true, c2 + "{enter}  x", false, kPage13, 2},
  };
  for (const QuitCase& q : cases) {
    SCOPED_TRACE(q.keys);
    WaveRun run(kVga, q.keys, q.counter, {"OutTextXY", "ReadKey"});
    EXPECT_EQ(run.result.how, q.ends ? RunResult::Ended : RunResult::Waiting);
    if (q.ends) {
      EXPECT_EQ(run.ch, 'Q');
      EXPECT_EQ(run.outcome, Outcome::Quit);
    }
    // The last prompt drawn is the expected one.
    std::size_t last = npos;
    for (std::size_t i = 0; i < run.calls.size(); ++i)
      if (run.calls[i].rfind("OutTextXY 20 457 ", 0) == 0) last = i;
    EXPECT_EQ(last, Prompt(run.calls, q.last, q.occurrence));
  }
}

TEST(WaveKeys, AKeyTypedAheadEndsTheDemonstrationAfterThatPass) {
  // The second right arrow after page 4 is already waiting when pass 1 ends.
  WaveRun run(kVga, "{enter}{right}{right*5}{enter} {right}{right}", false,
              {"OutTextXY", "ReadKey", "KeyPressed"});
  EXPECT_EQ(run.result.how, RunResult::Ended);
  EXPECT_EQ(run.ch, 77);  // the right arrow's scan code, left for the caller
  EXPECT_EQ(Count(run.calls, "KeyPressed 1", 0, run.calls.size()), 1);
  EXPECT_EQ(Prompt(run.calls, kPage1, 3), npos);  // no page 5
}

}  // namespace
}  // namespace qm::test
