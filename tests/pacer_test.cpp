// SPDX-License-Identifier: GPL-3.0-or-later
// Real-time pacing and the controls shared by the desktop and web back ends.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/desktop/frame_scaler.h"
#include "platform/pacer.h"
#include "shell/guide.h"

namespace qm {
namespace {

TEST(Pacer, LinesTheClocksUpAtTheFirstSyncAndMeasuresTheLead) {
  Pacer p;
  EXPECT_EQ(p.sync(5000, 2000000), 0);          // whatever the real clock says, it starts level
  EXPECT_EQ(p.sync(25000, 2010000), 10000);     // 20 ms drawn in 10 ms: 10 ms ahead
  EXPECT_TRUE(Pacer::worth_sleeping(p.left(25000, 2010000)));
  EXPECT_FALSE(Pacer::worth_sleeping(p.left(25000, 2024500)));  // within 1 ms
}

TEST(Pacer, AfterAStallTheProgramGoesOnAtItsPace) {
  Pacer p;
  p.sync(0, 0);
  // The machine stalled for 2 s: virtual time trails by at most 100 ms, so
  // what follows runs at its pace instead of racing through.
  EXPECT_EQ(p.sync(1000, 2000000), -Pacer::kMaxLagUs);
  EXPECT_EQ(p.sync(101000, 2000000), 0);
}

TEST(Pacer, ResyncLinesTheClocksUpAgain) {
  Pacer p;
  p.sync(0, 0);
  p.resync();
  EXPECT_EQ(p.sync(500000, 10000), 0);
}

TEST(Pacer, FrameTicksComeAtMostSixtyTimesASecond) {
  Pacer p;
  EXPECT_TRUE(p.tick_due(0));
  p.ticked(0);
  EXPECT_FALSE(p.tick_due(16000));
  EXPECT_TRUE(p.tick_due(Pacer::kFrameUs));
}

TEST(Pacer, AKeyReadMovesVirtualTimeOnButNeverBack) {
  Pacer p;
  p.sync(0, 0);
  std::int64_t now = 1000;
  p.key_read(now, 3000000);  // the user took 3 s
  EXPECT_EQ(now, 3000000);
  now = 5000000;
  p.key_read(now, 3500000);  // a key typed ahead while the program was ahead
  EXPECT_EQ(now, 5000000);
}

TEST(Pacer, SpeedScalesRealTimeWithoutAJump) {
  Pacer p;
  p.sync(0, 0);
  p.set_speed(16, 1000000);  // x4 after 1 s
  EXPECT_EQ(p.real(1000000), 1000000);
  EXPECT_EQ(p.real(1250000), 2000000);
  // 100 ms of virtual lead is 25 ms of real time at x4, 400 ms at x1/4.
  EXPECT_EQ(p.left(2100000, 1250000), 25000);
  p.set_speed(1, 1250000);
  EXPECT_EQ(p.real(1250000), 2000000);
  EXPECT_EQ(p.left(2100000, 1250000), 400000);
  p.set_speed(99, 1250000);  // out of range: the nearest
  EXPECT_EQ(p.speed(), 16);
}

TEST(Pacer, PauseStopsVirtualTimeAndResumesWithoutCatchingUp) {
  Pacer p;
  p.sync(0, 0);
  p.set_paused(true, 500000);
  EXPECT_EQ(p.real(500000), 500000);
  EXPECT_EQ(p.real(9000000), 500000);  // paused for 8.5 s
  p.set_paused(false, 9000000);
  EXPECT_EQ(p.real(9000000), 500000);  // goes on from where it stood
  EXPECT_EQ(p.real(9100000), 600000);
  EXPECT_EQ(p.sync(600000, 9100000), 0);  // no lag to make up
  std::int64_t now = 0;
  p.key_read(now, 9100000);  // a key read after the pause: its time as the run saw it
  EXPECT_EQ(now, 600000);
}

// The pacing loop against a clock that only its waits move on.
class FakeHost final : public PacingHost {
 public:
  std::int64_t e = 0;
  int ticks = 0, waits = 0;
  std::int64_t waited = 0;
  std::function<void()> on_wait;
  std::vector<std::pair<std::int64_t, int>> shown;  // the clock and the frame's first pixel at each tick
  std::int64_t elapsed() const override { return e; }
  void tick(const Frame& f) override {
    ++ticks;
    if (f.pixels) shown.emplace_back(e, f.pixels[0]);
  }
  void wait(const Frame&, std::int64_t us) override {
    e += us;
    waited += us;
    ++waits;
    if (on_wait) on_wait();
  }
  void turn(const Frame&) override {}
};

TEST(PacingLoop, SleepsTheVirtualLeadAtTheSpeed) {
  struct Case {
    int quarters;
    std::int64_t real_us;  // wall time for 1 s of virtual time
  };
  for (const Case c : {Case{4, 1000000}, Case{16, 250000}, Case{8, 500000}, Case{2, 2000000}, Case{1, 4000000}}) {
    Pacer p;
    FakeHost host;
    p.set_speed(c.quarters, 0);
    const Frame f;
    p.run_sync(host, f, 0);
    p.run_sync(host, f, 1000000);  // a Delay of 1 s
    EXPECT_NEAR(static_cast<double>(host.e), static_cast<double>(c.real_us), 1000.0) << "speed " << c.quarters;
    EXPECT_GE(host.ticks, 1);  // the screen was shown before the sleep
  }
}

TEST(PacingLoop, APauseHoldsTheSyncUntilResumed) {
  Pacer p;
  FakeHost host;
  const Frame f;
  p.run_sync(host, f, 0);
  p.set_paused(true, 0);
  int waits = 0;
  host.on_wait = [&] {
    if (++waits == 5) p.set_paused(false, host.e);  // resumed after 5 s
  };
  p.run_sync(host, f, 0);
  EXPECT_EQ(waits, 5);
  EXPECT_EQ(host.e, 5 * Pacer::kHeldWaitUs);
  // After the pause a 100 ms delay still takes 100 ms: nothing to catch up.
  host.on_wait = nullptr;
  const std::int64_t before = host.e;
  p.run_sync(host, f, 100000);
  EXPECT_NEAR(static_cast<double>(host.e - before), 100000.0, 1000.0);
}

// Running ahead: a program that draws a new picture every 5 ms of its time
// (drawing itself takes no real time) is shown once a period, each time
// with the picture it had at that moment, with one sleep per present.
TEST(PacingLoop, RunningAheadShowsEachPictureOfItsMomentWithOneSleepPerPresent) {
  constexpr std::int64_t kPeriod = 50000, kStep = 5000;
  for (const int quarters : {4, 16, 1}) {
    Pacer p;
    FakeHost host;
    p.set_speed(quarters, 0);
    std::uint8_t px = 0;
    Frame f;
    f.width = f.height = 1;
    f.pixels = &px;
    std::int64_t now = 0;
    p.run_sync(host, f, now, kPeriod);
    const int steps = 200;  // 1 s of the program's time
    for (int i = 1; i <= steps; ++i) {
      px = static_cast<std::uint8_t>(i);
      p.run_sync(host, f, now += kStep, kPeriod);
    }
    const std::int64_t real_total = 1000000 * Pacer::kNormalSpeed / quarters;
    SCOPED_TRACE(quarters);
    EXPECT_NEAR(static_cast<double>(host.e), static_cast<double>(real_total), static_cast<double>(kPeriod));
    const std::int64_t presents = real_total / kPeriod;
    EXPECT_NEAR(static_cast<double>(host.shown.size()), static_cast<double>(presents), 2.0);
    EXPECT_LE(host.waits, static_cast<int>(presents) + 2);
    for (const auto& [e, step] : host.shown) {
      // The picture of the program's time at that real moment.
      const std::int64_t moment = e * quarters / Pacer::kNormalSpeed;
      EXPECT_NEAR(static_cast<double>(step * kStep), static_cast<double>(moment), static_cast<double>(kStep))
          << "at " << e;
    }
  }
}

// A picture the program then holds for a long delay is shown at the delay's
// start, not its end; and at a key wait, once the clock has caught up.
TEST(PacingLoop, RunningAheadShowsAHeldPictureAtOnceAndCatchesUpBeforeAKeyWait) {
  constexpr std::int64_t kPeriod = 50000;
  Pacer p;
  FakeHost host;
  std::uint8_t px = 1;
  Frame f;
  f.width = f.height = 1;
  f.pixels = &px;
  p.run_sync(host, f, 0, kPeriod);
  px = 2;
  p.run_sync(host, f, 1000, kPeriod);
  p.run_sync(host, f, 1001000, kPeriod);  // then a Delay of 1 s
  ASSERT_GE(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[1].second, 2);
  EXPECT_LE(host.shown[1].first, kPeriod + 1000);
  // Drawn 40 ms ahead of the clock, then a key wait: the clock gets there first.
  px = 3;
  const std::int64_t at = 1001000 + 40000;
  p.run_sync(host, f, at, kPeriod);
  p.catch_up(host, f, at);
  EXPECT_NEAR(static_cast<double>(host.e), static_cast<double>(at), 1000.0);
}

TEST(Controls, StepTheSpeedPauseMuteAndHelp) {
  Pacer p;
  Controls c(p, Pacer::kNormalSpeed, false);
  c.take_changed();
  struct Step {
    Control control;
    int speed;
    bool paused, help, muted;
    const char* mark;
  };
  const Step steps[] = {
      {Control::Faster, 8, false, false, false, " - x2"},
      {Control::Faster, 16, false, false, false, " - x4"},
      {Control::Faster, 16, false, false, false, " - x4"},  // the fastest stays
      {Control::NormalSpeed, 4, false, false, false, ""},
      {Control::Slower, 2, false, false, false, " - x1/2"},
      {Control::Slower, 1, false, false, false, " - x1/4"},
      {Control::Slower, 1, false, false, false, " - x1/4"},
      {Control::Pause, 1, true, false, false, " - PAUSED - x1/4"},
      {Control::NormalSpeed, 4, true, false, false, " - PAUSED"},
      {Control::Help, 4, true, true, false, " - PAUSED"},
      {Control::Faster, 4, true, false, false, " - PAUSED"},  // with help open any key only closes it
      {Control::Pause, 4, false, false, false, ""},
      {Control::Sound, 4, false, false, true, ""},
      {Control::Help, 4, false, true, true, ""},
      {Control::Help, 4, false, false, true, ""},
      {Control::Sound, 4, false, false, false, ""},
  };
  for (const Step& s : steps) {
    c.apply(s.control, 0);
    EXPECT_TRUE(c.take_changed());
    EXPECT_EQ(c.speed(), s.speed) << s.mark;
    EXPECT_EQ(c.paused(), s.paused) << s.mark;
    EXPECT_EQ(c.help(), s.help) << s.mark;
    EXPECT_EQ(c.muted(), s.muted) << s.mark;
    EXPECT_EQ(c.mark(), s.mark);
    // The run stands still while paused or while the help panel is open.
    EXPECT_EQ(p.paused(), s.paused || s.help) << s.mark;
  }
}

TEST(Controls, AnyOtherKeyClosesTheHelpPanelAndIsNotPassedOn) {
  Pacer p;
  Controls c(p, Pacer::kNormalSpeed, false);
  EXPECT_FALSE(c.other_key(0));  // no panel: the key is the program's
  c.apply(Control::Help, 0);
  EXPECT_TRUE(c.held());
  EXPECT_TRUE(c.other_key(0));
  EXPECT_FALSE(c.help());
  EXPECT_FALSE(p.paused());
  EXPECT_FALSE(c.other_key(0));
}

TEST(Controls, HelpLinesNameTheKeysAndTakeExtraLines) {
  Pacer p;
  Controls c(p, Pacer::kNormalSpeed, false);
  c.set_help({kHelpKeys.begin(), kHelpKeys.end()}, {});
  const auto has = [](const std::vector<std::string>& lines, const std::string& what) {
    for (const std::string& l : lines)
      if (l.find(what) != std::string::npos) return true;
    return false;
  };
  for (const char* key : {"Enter, Space", "Right arrow", "Q ", "F5 or Pause", "F6, F7, F8", "F9", "F11"})
    EXPECT_TRUE(has(c.help_lines(false), key)) << key;
  EXPECT_FALSE(has(c.help_lines(false), "F12"));
  EXPECT_TRUE(has(c.help_lines(true), "F12"));
  c.set_help({kHelpKeys.begin(), kHelpKeys.end()}, {"Chapters", "  waves"});
  EXPECT_TRUE(has(c.help_lines(false), "  waves"));
  for (const std::string& l : c.help_lines(true)) EXPECT_LE(l.size(), 72u) << l;  // fits the panel
}

TEST(Controls, ParseSpeed) {
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"0.25", 1}, {"1/4", 1}, {"x0.5", 2}, {"0.5", 2}, {"1", 4}, {"2", 8},  {"x4", 16},
      {"4", 16},   {"3", {}},  {"", {}},    {"0", {}},  {"1x", {}}, {"-1", {}}, {"8", {}},
  };
  for (const auto& [text, want] : cases) EXPECT_EQ(parse_speed(text), want) << text;
  EXPECT_EQ(speed_name(1), "x1/4");
  EXPECT_EQ(speed_name(16), "x4");
}

TEST(HelpPanel, DrawsOverThePictureInItsColours) {
  // A CGA picture: 320 x 200, four colours, white at index 3.
  std::vector<std::uint8_t> px(320 * 200, 1);
  Frame pic{320, 200, px.data(), {}};
  pic.rgb[0] = 0x000000;
  pic.rgb[1] = 0x55FFFF;
  pic.rgb[2] = 0xFF55FF;
  pic.rgb[3] = 0xFFFFFF;
  pic.rgb[15] = 0xFFFF55;  // not one of the mode's colours
  std::vector<std::uint8_t> store;
  const Frame f = draw_help_panel(pic, {"KEYS", "", "  X"}, store);
  ASSERT_EQ(f.width, 640);
  ASSERT_EQ(f.height, 480);
  EXPECT_EQ(f.pixels[0], 1);  // the picture around the panel
  std::set<int> used(f.pixels, f.pixels + 640 * 480);
  EXPECT_TRUE(used.count(3)) << "text in white";
  EXPECT_TRUE(used.count(0)) << "the panel in black";
  EXPECT_FALSE(used.count(15)) << "only the mode's colours";
}

// A 4 x 2 screen scaled into an output, packed 0x00RRGGBB.
std::vector<std::uint32_t> Scale(int dw, int dh, int y0, int y1, int* d0 = nullptr, int* d1 = nullptr) {
  static const std::uint8_t px[] = {0, 1, 0, 1, 1, 1, 0, 0};
  Frame f{4, 2, px, {}};
  std::array<std::uint32_t, 16> lut{};
  lut[1] = 0xFFFFFF;
  FrameScaler s;
  s.layout(4, 2, dw, dh);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(dw * dh), 0x123456);
  int a = 0, b = 0;
  s.out_rows(y0, y1, a, b);
  s.draw(f, lut, a, b, out.data(), static_cast<std::size_t>(dw));
  if (d0) *d0 = a;
  if (d1) *d1 = b;
  return out;
}

TEST(FrameScaler, WholeScalesRepeatPixelsAndOnlyTheChangedRowsAreWritten) {
  int d0 = 0, d1 = 0;
  const std::vector<std::uint32_t> out = Scale(8, 4, 1, 2, &d0, &d1);
  EXPECT_EQ(d0, 2);
  EXPECT_EQ(d1, 4);
  EXPECT_EQ(out[0], 0x123456u);  // row 0 of the screen was not asked for
  const std::uint32_t want[] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0, 0, 0, 0};
  for (int y = 2; y < 4; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(out[static_cast<std::size_t>(y * 8 + x)], want[x]) << x << "," << y;
}

TEST(FrameScaler, AFractionalScaleNeverBlends) {
  // 4 columns onto 6 and 2 rows onto 3: every output pixel is one of the
  // screen's two colours.
  int d0 = 0, d1 = 0;
  const std::vector<std::uint32_t> out = Scale(6, 3, 0, 2, &d0, &d1);
  EXPECT_EQ(d0, 0);
  EXPECT_EQ(d1, 3);
  for (std::uint32_t p : out) EXPECT_TRUE(p == 0u || p == 0xFFFFFFu) << std::hex << p;
}

// At every quarter scale from 1 to 4, each screen pixel becomes floor(s) or
// ceil(s) output pixels, and the output rows said to show screen rows
// [y0, y1) are exactly those.
TEST(FrameScaler, EachPixelBecomesFloorOrCeilOfTheScale) {
  for (const int n : {200, 350, 480, 640}) {
    for (int q = 4; q <= 16; ++q) {
      const int m = n * q / 4;
      std::vector<int> count(static_cast<std::size_t>(n), 0);
      int last = -1;
      for (int d = 0; d < m; ++d) {
        const int src = FrameScaler::source_of(d, n, m);
        ASSERT_GE(src, last) << "in order";
        last = src;
        ++count[static_cast<std::size_t>(src)];
      }
      for (int i = 0; i < n; ++i) {
        const int c = count[static_cast<std::size_t>(i)];
        ASSERT_GE(c, q / 4) << n << " at " << q << "/4: pixel " << i;
        ASSERT_LE(c, (q + 3) / 4) << n << " at " << q << "/4: pixel " << i;
      }
      FrameScaler s;
      s.layout(4, n, 4, m);
      for (const auto& [y0, y1] : {std::pair{0, 1}, std::pair{n / 3, n / 2}, std::pair{n - 1, n}}) {
        int d0 = 0, d1 = 0;
        s.out_rows(y0, y1, d0, d1);
        for (int d = 0; d < m; ++d) {
          const int src = FrameScaler::source_of(d, n, m);
          ASSERT_EQ(d >= d0 && d < d1, src >= y0 && src < y1) << n << " at " << q << "/4, row " << d;
        }
      }
    }
  }
}

TEST(ShownFrame, FindsTheChangedRows) {
  std::vector<std::uint8_t> px(4 * 5, 0);
  Frame f{4, 5, px.data(), {}};
  ShownFrame shown;
  int y0 = -1, y1 = -1;
  shown.changed_rows(f, y0, y1);
  EXPECT_EQ(y0, 0);  // nothing shown yet: everything
  EXPECT_EQ(y1, 5);
  shown.shown(f, y0, y1);
  shown.changed_rows(f, y0, y1);
  EXPECT_EQ(y1 - y0, 0);
  px[1 * 4 + 2] = 3;
  px[3 * 4 + 0] = 1;
  shown.changed_rows(f, y0, y1);
  EXPECT_EQ(y0, 1);
  EXPECT_EQ(y1, 4);
  shown.shown(f, y0, y1);
  f.rgb[0] = 0x0000AA;  // SetBkColor: every row shows differently
  shown.changed_rows(f, y0, y1);
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(y1, 5);
}

}  // namespace
}  // namespace qm
