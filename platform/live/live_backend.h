// SPDX-License-Identifier: GPL-3.0-or-later
// The back end of a live run, on any real-time device (platform/live/
// live_device.h): virtual time paced against the device's clock, the
// controls around the program (pause, speed, sound, help panel) and the
// device's own actions, the key buffer, moments, and the start from a key
// script (--keys, --chapter, #keys=) that goes live where it ends. Written
// once for every device: a feature around the program belongs here.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/headless/key_script.h"
#include "platform/live/live_device.h"
#include "platform/moments/fast_forward.h"
#include "platform/moments/key_journal.h"
#include "platform/pacer.h"

namespace qm {

struct LiveOptions {
  Adapter adapter = Adapter::VGA;  // what detection finds when the device can show a display
  int speed = Pacer::kNormalSpeed;  // in quarters of the normal pace
  bool mute = false;
  bool bold = false;  // start in the bold view
  KeyScript start_keys;  // run at headless speed first, then go on live
  // The help panel: the program's own keys, and lines after the controls
  // (the chapters); both from the front end.
  std::vector<std::string> help_keys;
  std::vector<std::string> help_extra;
  std::function<void()> on_key_read;  // called before every key read
};

class LiveBackend final : public Backend, private PacingHost {
 public:
  LiveBackend(LiveDevice& device, LiveOptions options);
  LiveBackend(const LiveBackend&) = delete;
  LiveBackend& operator=(const LiveBackend&) = delete;

  Adapter adapter() const override;
  bool open_display(int width, int height) override;
  void close_display() override;
  void sync(const Frame& frame, std::int64_t now_us) override;
  bool key_waiting(const Frame& frame, std::int64_t now_us) override;
  std::uint8_t read_key(const Frame& frame, std::int64_t& now_us) override;
  std::string read_line(const Frame& frame, std::int64_t& now_us, bool display_open) override;
  void speaker(int hz) override;
  void write_stdout(std::string_view line) override;
  int peek_key() override;
  void wait_keys_declared(const WaitKeys& keys) override;

 private:
  // PacingHost
  std::int64_t elapsed() const override { return device_.clock_us() - t0_; }
  void tick(const Frame& f) override;
  void wait(const Frame& f, std::int64_t us) override;
  void turn(const Frame& f) override;

  // Gives the device `how` and takes its inputs.
  void pump(const Frame& f, LiveDevice::Wait how, std::int64_t us = 0);
  void take_inputs(const Frame& f);
  void route(const Frame& f, const DeviceInput& in);
  void push_keys(const std::string& codes);
  void show_controls(const Frame& f);
  void sound(int in_us = 0);
  void hold(const Frame& f);
  void go_live(const Frame& f, std::int64_t now);

  // The frame the device shows: the program's screen, or the help panel over it.
  const Frame& showing(const Frame& f) const;
  void present_if_changed(const Frame& program_frame);

  LiveDevice& device_;
  LiveDevice::Traits traits_;
  LiveOptions opt_;
  std::int64_t t0_;  // the device's clock at start: elapsed() counts from here
  Pacer pace_;
  Controls controls_;

  ShownFrame shown_;  // what the device shows
  bool force_present_ = true;
  std::vector<std::uint8_t> help_store_;  // the help panel's pixels
  Frame help_frame_;

  std::deque<std::uint8_t> keys_;  // typed, not yet read
  bool swallow_text_ = false;      // the key that closed the help panel may still bring its text
  std::int64_t last_poll_pump_;
  KeyJournal journal_;                // the keys read, for moments
  std::optional<FastForward> start_;  // the start script, while it has keys left
  std::int64_t last_start_turn_ = 0;
  int program_hz_ = 0;  // the tone the program asked for; silent while muted or held
  std::int64_t program_now_ = 0;  // the program's virtual time at its last sync
};

}  // namespace qm
