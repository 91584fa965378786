// SPDX-License-Identifier: GPL-3.0-or-later
// The live back end over a scripted device: how it routes a device's inputs
// to the controls, the help panel and the program, its key buffer, the start
// from a key script and the moments it hands the device.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "platform/headless/key_script.h"
#include "platform/live/live_backend.h"

namespace qm {
namespace {

// A device whose inputs are given in advance: each wait for input takes the
// next batch, and a key wait with none left ends the run. Its clock moves
// only when the back end waits.
class ScriptedDevice final : public LiveDevice {
 public:
  std::deque<std::vector<DeviceInput>> batches;  // what each wait for input brings
  std::vector<std::pair<MomentCause, std::string>> moments;
  struct Tone {
    std::int64_t clock;  // when the back end set it
    int hz, in_us;
  };
  std::vector<Tone> tones;
  std::vector<int> program_sounds;
  int sleeps = 0;  // waits that let time pass
  bool help_open = false;
  bool bold = false;
  bool full = false;  // full screen
  std::vector<DeviceInput::Action> acts;
  Traits device_traits;
  std::vector<std::pair<std::int64_t, int>> presents;  // the clock and the first pixel of each frame shown

  Traits traits() const override { return device_traits; }
  std::int64_t clock_us() const override { return clock_; }
  bool open(int, int) override { return true; }
  void close() override {}
  bool full_screen() const override { return full; }
  bool present(const Frame& f, int, int, bool) override {
    if (f.pixels) presents.emplace_back(clock_, f.pixels[0]);
    return true;
  }
  void wait(Wait how, std::int64_t us) override {
    clock_ += how == Wait::Poll || how == Wait::Tick ? 1 : us;
    if (how == Wait::Poll || how == Wait::Tick) return;
    ++sleeps;
    if (how == Wait::Sleep) return;
    // A sleep of the pacing loop brings nothing; a key wait ends the run.
    if (batches.empty() && how == Wait::Input) return;
    if (batches.empty()) throw Stop{Stop::ScriptDone};
    for (DeviceInput& in : batches.front()) pending_.push_back(std::move(in));
    batches.pop_front();
  }
  std::optional<DeviceInput> next_input() override {
    if (pending_.empty()) return std::nullopt;
    DeviceInput in = std::move(pending_.front());
    pending_.pop_front();
    return in;
  }
  void waiting_for_key(bool) override {}
  void tone(int hz, int in_us) override { tones.push_back({clock_, hz, in_us}); }
  void program_sound(int hz, int) override { program_sounds.push_back(hz); }
  void share_moment(const KeyJournal& journal, MomentCause cause) override {
    moments.emplace_back(cause, journal.script());
  }
  void show_controls(const Controls& controls, const std::vector<std::string>&) override {
    help_open = controls.help();
    bold = controls.bold();
  }
  void act(DeviceInput::Action a, const Frame&) override {
    acts.push_back(a);
    if (a == DeviceInput::FullScreen) full = !full;
  }
  void write_line(std::string_view) override {}
  void note(const std::string&) override {}

 private:
  std::int64_t clock_ = 0;
  std::deque<DeviceInput> pending_;
};

DeviceInput key(std::string codes) {
  DeviceInput in;
  in.codes = std::move(codes);
  return in;
}
DeviceInput control(Control c) {
  DeviceInput in;
  in.control = c;
  return in;
}
DeviceInput action(DeviceInput::Action a) {
  DeviceInput in;
  in.action = a;
  return in;
}

// The codes the program reads until the device has nothing more.
std::string read_all(LiveBackend& b) {
  std::string got;
  std::int64_t now = 0;
  try {
    for (;;) got += static_cast<char>(b.read_key(Frame{}, now));
  } catch (const Stop&) {
  }
  return got;
}

TEST(LiveBackend, RoutesInputsToTheControlsTheHelpPanelAndTheProgram) {
  const struct {
    const char* what;
    std::vector<std::vector<DeviceInput>> batches;
    std::string read;  // what the program reads
  } cases[] = {
      {"keys in order, an extended key as two codes", {{key("a"), key(std::string("\0H", 2))}, {key("b")}},
       std::string("a\0Hb", 4)},
      {"a control is never the program's", {{control(Control::Sound), key("a")}}, "a"},
      {"a key that closes the help panel does nothing else, its text neither",
       {{control(Control::Help)}, {key("q"), [] {
                                     DeviceInput t;
                                     t.kind = DeviceInput::Text;
                                     t.codes = "q";
                                     return t;
                                   }()},
        {key("x")}},
       "x"},
      {"a modifier leaves the help panel open", {{control(Control::Help), [] {
                                                    DeviceInput m;
                                                    m.closes_help = false;
                                                    return m;
                                                  }()},
                                                 {control(Control::Help)}, {key("y")}},
       "y"},
      {"F2 and a device action type nothing", {{action(DeviceInput::Moment), action(DeviceInput::Screenshot), key("z")}},
       "z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedDevice d;
    d.batches.assign(c.batches.begin(), c.batches.end());
    LiveBackend b(d, LiveOptions{});
    EXPECT_EQ(read_all(b), c.read);
    EXPECT_FALSE(d.help_open);
  }
}

TEST(LiveBackend, EscLeavesFullScreenOnlyWhileItIsOnAndIsThenNoKeyOfTheProgram) {
  const struct {
    bool full;
    std::string read;
    std::vector<DeviceInput::Action> acts;
  } cases[] = {
      {true, "a", {DeviceInput::FullScreen}},
      {false, "\x1b" "a", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.full ? "full screen" : "in a window");
    ScriptedDevice d;
    d.full = c.full;
    d.batches.push_back({key("\x1b"), key("a")});
    LiveBackend b(d, LiveOptions{});
    EXPECT_EQ(read_all(b), c.read);
    EXPECT_EQ(d.acts, c.acts);
    EXPECT_FALSE(d.full);
    // Only the keys the program read are in the moment.
    ASSERT_FALSE(d.moments.empty());
    EXPECT_EQ(d.moments.back().second.find("{esc}") != std::string::npos, !c.full);
  }
}

TEST(LiveBackend, TheBoldViewIsAControlTheDeviceShowsAndNeverAKey) {
  ScriptedDevice d;
  d.batches.push_back({control(Control::Bold), key("a")});
  d.batches.push_back({control(Control::Bold), key("b")});
  LiveBackend b(d, LiveOptions{});
  std::int64_t now = 0;
  EXPECT_EQ(b.read_key(Frame{}, now), 'a');
  EXPECT_TRUE(d.bold);
  EXPECT_EQ(b.read_key(Frame{}, now), 'b');
  EXPECT_FALSE(d.bold);
}

TEST(LiveBackend, AFullBufferDropsNewKeysAndNeverSplitsAnExtendedKey) {
  ScriptedDevice d;
  std::vector<DeviceInput> burst(31, key("a"));
  burst.push_back(key(std::string("\0H", 2)));  // one byte left: dropped whole
  burst.push_back(key("b"));                    // the 32nd byte
  burst.push_back(key("c"));                    // no room
  d.batches.push_back(burst);
  LiveBackend b(d, LiveOptions{});
  EXPECT_EQ(read_all(b), std::string(31, 'a') + "b");
}

TEST(LiveBackend, AStartScriptGoesLiveWhereItEndsAndMomentsHoldIt) {
  ScriptedDevice d;
  d.batches.push_back({key("c")});
  d.batches.push_back({action(DeviceInput::Moment)});
  LiveOptions o;
  o.start_keys = parse_key_script("a{wait 500}b");
  LiveBackend b(d, std::move(o));
  b.speaker(440);  // during the start script: silent, played once live
  EXPECT_TRUE(d.tones.empty());
  EXPECT_EQ(read_all(b), "abc");
  ASSERT_FALSE(d.tones.empty());
  EXPECT_EQ(d.tones.front().hz, 440);
  // Live once, at the script's end; then each live key; then F2 with all
  // of them (the live key's wait depends on the clock, so only its start).
  ASSERT_GE(d.moments.size(), 2u);
  EXPECT_EQ(d.moments[0], std::make_pair(MomentCause::Live, std::string("a{wait 500}b")));
  EXPECT_EQ(d.moments[1].first, MomentCause::KeyRead);
  EXPECT_EQ(d.moments[1].second.rfind("a{wait 500}b", 0), 0u);
  EXPECT_EQ(d.moments[1].second.back(), 'c');
}

TEST(LiveBackend, MutedOrHeldTheToneIsSilentButTheProgramsSoundIsKept) {
  ScriptedDevice d;
  LiveOptions o;
  o.mute = true;
  LiveBackend b(d, std::move(o));
  b.speaker(600);
  b.speaker(-5);
  EXPECT_EQ(d.program_sounds, (std::vector<int>{600, 0}));
  for (const ScriptedDevice::Tone& t : d.tones) EXPECT_EQ(t.hz, 0);
}

// A device that shows at most a few presents a second: between them the
// program runs ahead of the clock, each present shows the picture the
// program had at that moment, a tone made ahead starts when the clock gets
// there, and a key wait shows the last picture once the clock has caught up.
TEST(LiveBackend, RunningAheadShowsEachPictureAtItsMomentAndTimesItsTones) {
  constexpr std::int64_t kPresentUs = 50000, kStepUs = 5000;
  ScriptedDevice d;
  d.device_traits.present_us = kPresentUs;
  LiveBackend b(d, LiveOptions{});
  std::vector<std::uint8_t> px(4, 0);
  Frame f;
  f.width = f.height = 2;
  f.pixels = px.data();
  std::int64_t now = 0;
  b.sync(f, now);  // the first picture, and the controls' first state shown
  const std::size_t first = d.presents.size();
  // A second of animation, a new picture every 5 ms, a tone from the 100th.
  for (int i = 1; i <= 200; ++i) {
    px[0] = static_cast<std::uint8_t>(i);
    if (i == 100) b.speaker(440);
    b.sync(f, now += kStepUs);
  }
  ASSERT_GE(d.presents.size(), first + 15);
  EXPECT_LE(d.presents.size(), first + 22);
  for (std::size_t i = first; i < d.presents.size(); ++i) {
    const auto [clock, step] = d.presents[i];
    EXPECT_NEAR(static_cast<double>(step * kStepUs), static_cast<double>(clock), static_cast<double>(kStepUs))
        << "present " << i;
  }
  EXPECT_LE(d.sleeps, 25);  // one per present, not one per picture
  ASSERT_EQ(d.tones.size(), 2u);  // the controls' silence, then the program's tone
  EXPECT_EQ(d.tones[1].hz, 440);
  EXPECT_NEAR(static_cast<double>(d.tones[1].clock + d.tones[1].in_us), 99.0 * kStepUs, 1000.0);
  // Drawn 30 ms ahead of the clock, then a key wait.
  px[0] = 250;
  b.sync(f, now += 30000);
  d.batches.push_back({key("k")});
  EXPECT_EQ(b.read_key(f, now), 'k');
  EXPECT_EQ(d.presents.back().second, 250);
  EXPECT_GE(d.presents.back().first, now - 1000);
}

}  // namespace
}  // namespace qm
