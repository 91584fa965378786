// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/live/live_backend.h"

#include <algorithm>
#include <utility>

namespace qm {

namespace {

constexpr std::int64_t kPollPumpUs = 1000;     // KeyPressed takes the device's inputs at most this often
constexpr std::size_t kKeyBufferBytes = 32;    // a full buffer drops new keys, as the BIOS did
constexpr std::int64_t kKeyWaitUs = 1000000;   // a key wait looks again at least this often
constexpr std::int64_t kMaxToneLeadUs = 1000000;  // a tone made ahead of the clock starts at most this late

}  // namespace

LiveBackend::LiveBackend(LiveDevice& device, LiveOptions options)
    : device_(device),
      traits_(device.traits()),
      opt_(std::move(options)),
      t0_(device.clock_us()),
      controls_(pace_, opt_.speed, opt_.mute, opt_.bold),
      last_poll_pump_(-kPollPumpUs) {
  controls_.set_help(opt_.help_keys, opt_.help_extra);
  if (!opt_.start_keys.empty()) start_.emplace(opt_.start_keys);
}

Adapter LiveBackend::adapter() const { return traits_.display ? opt_.adapter : Adapter::None; }

bool LiveBackend::open_display(int width, int height) {
  if (!traits_.display || width <= 0 || height <= 0 || !device_.open(width, height)) return false;
  shown_.forget();
  pace_.resync();
  device_.present(Frame{}, 0, 0, true);  // black until the program draws
  force_present_ = true;
  return true;
}

void LiveBackend::close_display() {
  device_.close();
  shown_.forget();
}

// --- presenting ---

const Frame& LiveBackend::showing(const Frame& f) const {
  return controls_.help() && !traits_.help_as_text ? help_frame_ : f;
}

void LiveBackend::present_if_changed(const Frame& program_frame) {
  const Frame& f = showing(program_frame);
  int y0, y1;
  shown_.changed_rows(f, y0, y1);
  if (!force_present_ && y1 <= y0) return;
  const bool whole = force_present_;
  force_present_ = false;
  const bool have = f.pixels && f.width > 0 && f.height > 0;
  if (whole) {
    y0 = 0;
    y1 = have ? f.height : 0;
  }
  if (device_.present(f, y0, y1, whole) && have) {
    shown_.shown(f, y0, y1);
  } else {
    shown_.forget();
  }
}

// --- inputs and controls ---

void LiveBackend::pump(const Frame& f, LiveDevice::Wait how, std::int64_t us) {
  device_.wait(how, us);
  take_inputs(f);
}

void LiveBackend::take_inputs(const Frame& f) {
  while (const std::optional<DeviceInput> in = device_.next_input()) route(f, *in);
  if (controls_.take_changed()) show_controls(f);
  if (force_present_) present_if_changed(f);
}

void LiveBackend::route(const Frame& f, const DeviceInput& in) {
  switch (in.kind) {
    case DeviceInput::Closed: throw Stop{Stop::Closed};
    case DeviceInput::Lost: shown_.forget(); [[fallthrough]];
    case DeviceInput::Exposed: force_present_ = true; return;
    case DeviceInput::Text:
      if (swallow_text_) {
        swallow_text_ = false;
        return;
      }
      for (const char c : in.codes) push_keys(std::string(1, c));
      return;
    case DeviceInput::Press: break;
  }
  swallow_text_ = false;
  const std::int64_t e = elapsed();
  if (in.control) {
    if (!in.repeat) controls_.apply(*in.control, e);
    return;
  }
  // With the help panel open a key only closes it, whatever else it does.
  if (in.closes_help && controls_.other_key(e)) {
    swallow_text_ = true;
    return;
  }
  DeviceInput::Action action = in.action;
  if (action == DeviceInput::None && in.codes == "\x1b" && device_.full_screen()) action = DeviceInput::FullScreen;
  switch (action) {
    case DeviceInput::None: push_keys(in.codes); return;
    case DeviceInput::Moment:
      if (!in.repeat) device_.share_moment(journal_, MomentCause::Asked);
      return;
    case DeviceInput::FullScreen:
    case DeviceInput::Screenshot:
      if (in.repeat) return;
      device_.act(action, f);
      force_present_ = true;  // a window of another size, or a screen to show again
      return;
  }
}

void LiveBackend::push_keys(const std::string& codes) {
  // An extended key's two codes go in together or not at all.
  if (keys_.size() + codes.size() > kKeyBufferBytes) return;
  for (const char c : codes) keys_.push_back(static_cast<std::uint8_t>(c));
}

void LiveBackend::show_controls(const Frame& f) {
  std::vector<std::string> help;
  if (controls_.help()) {
    std::vector<std::string> lines = controls_.help_lines(traits_.screenshots);
    if (traits_.help_as_text) {
      help = std::move(lines);
    } else {
      help_frame_ = draw_help_panel(f, lines, help_store_);
    }
  }
  device_.show_controls(controls_, help);
  force_present_ = true;
  sound();
}

void LiveBackend::sound(int in_us) {
  device_.tone(controls_.muted() || controls_.held() ? 0 : program_hz_, in_us);
}

// While the run is held, keys wait: the program neither reads nor sees them.
void LiveBackend::hold(const Frame& f) {
  if (!pace_.paused()) return;
  present_if_changed(f);
  pace_.hold(*this, f);
}

// --- pacing (the loop is the Pacer's) ---

void LiveBackend::tick(const Frame& f) {
  present_if_changed(f);
  pump(f, LiveDevice::Wait::Tick);
}

void LiveBackend::turn(const Frame& f) { pump(f, LiveDevice::Wait::Tick); }

void LiveBackend::wait(const Frame& f, std::int64_t us) {
  // A wait shorter than a frame only sleeps: inputs are taken at the frame
  // ticks, and asking the system for them between every few drawing calls
  // would cost more than the drawing.
  if (us < Pacer::kFrameUs && !pace_.paused()) {
    device_.wait(LiveDevice::Wait::Sleep, us);
    return;
  }
  pump(f, pace_.paused() ? LiveDevice::Wait::Idle : LiveDevice::Wait::Input, us);
}

void LiveBackend::sync(const Frame& frame, std::int64_t now_us) {
  program_now_ = now_us;
  if (!start_) {
    pace_.run_sync(*this, frame, now_us, traits_.present_us);
    return;
  }
  // During the start script nothing is paced or presented, but the device
  // still gets its turn.
  if (start_->past_limit(now_us)) {
    device_.note("the key script took the program past an hour of its time; going on live from there");
    go_live(frame, now_us);
    return;
  }
  const std::int64_t e = elapsed();
  if (e - last_start_turn_ >= traits_.start_turn_us) {
    last_start_turn_ = e;
    pump(frame, LiveDevice::Wait::Tick);
  }
}

// The start script is used up: show where it got to and go on live.
void LiveBackend::go_live(const Frame& f, std::int64_t now) {
  const int tone = start_->tone();
  start_.reset();
  pace_.resync();
  pace_.sync(now, elapsed());
  force_present_ = true;
  present_if_changed(f);
  pace_.ticked(elapsed());
  program_hz_ = std::max(tone, 0);
  sound();
  device_.share_moment(journal_, MomentCause::Live);
}

// --- the program's keys ---

bool LiveBackend::key_waiting(const Frame& frame, std::int64_t now_us) {
  if (start_) return start_->key_waiting(frame, now_us);
  const std::int64_t e = elapsed();
  if (e - last_poll_pump_ >= kPollPumpUs) {
    last_poll_pump_ = e;
    pump(frame, LiveDevice::Wait::Poll);
  }
  hold(frame);
  return journal_.available(keys_.size(), now_us);
}

std::uint8_t LiveBackend::read_key(const Frame& frame, std::int64_t& now_us) {
  if (opt_.on_key_read) opt_.on_key_read();
  if (start_) {
    const std::uint8_t k = start_->read_key(frame, now_us, journal_);
    // Live from the moment the script's last key is read.
    if (!start_->running()) go_live(frame, now_us);
    return k;
  }
  if (const std::optional<std::uint8_t> k = device_.console_key()) {
    pace_.key_read(now_us, elapsed());
    return *k;
  }
  pump(frame, LiveDevice::Wait::Poll);
  hold(frame);
  if (keys_.empty()) {
    pace_.catch_up(*this, frame, now_us);
    present_if_changed(frame);
    pace_.ticked(elapsed());
    device_.waiting_for_key(true);
    while (keys_.empty() || pace_.paused()) pump(frame, LiveDevice::Wait::Idle, kKeyWaitUs);
    device_.waiting_for_key(false);
    pace_.key_read(now_us, elapsed());
  }
  const std::uint8_t key = keys_.front();
  journal_.read(key, keys_.size(), now_us);
  keys_.pop_front();
  device_.share_moment(journal_, MomentCause::KeyRead);
  return key;
}

std::string LiveBackend::read_line(const Frame& frame, std::int64_t& now_us, bool) {
  if (!start_) {
    if (std::optional<std::string> line = device_.console_line()) {
      pace_.key_read(now_us, elapsed());
      return std::move(*line);
    }
  }
  return read_line_from_keys(*this, frame, now_us);
}

void LiveBackend::speaker(int hz) {
  hz = std::max(hz, 0);
  if (start_) {
    start_->speaker(hz);
    return;
  }
  program_hz_ = hz;
  // Ahead of the clock (by a present or so), the tone starts when the clock
  // gets there.
  const std::int64_t ahead = traits_.present_us > 0 ? pace_.left(program_now_, elapsed()) : 0;
  const int in_us = static_cast<int>(std::clamp<std::int64_t>(ahead, 0, kMaxToneLeadUs));
  device_.program_sound(hz, in_us);
  sound(in_us);
}

void LiveBackend::write_stdout(std::string_view line) { device_.write_line(line); }

int LiveBackend::peek_key() { return start_ ? start_->peek_key() : peek_buffered_key(keys_); }

void LiveBackend::wait_keys_declared(const WaitKeys& keys) {
  controls_.set_wait_keys(keys);
  device_.show_wait_keys(keys);
}

}  // namespace qm
