// SPDX-License-Identifier: GPL-3.0-or-later
// The PC speaker through SDL audio: a square wave at the frequency last set.
//
// Tone changes are queued with the real time at which the program made them,
// and the audio callback plays each one a fixed latency later at the matching
// sample, so that tones as short as a few milliseconds keep their length
// whatever the device's buffer size. No SDL types appear here.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace qm {

class Speaker {
 public:
  Speaker();
  ~Speaker();
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  // Opens the default audio device. False (and the reason in *error) when
  // there is none; the speaker then stays silent.
  bool open(std::string* error);
  bool is_open() const;

  void set(int hz);  // 0 or less: silent

  // An open device keeps an audio thread busy even in silence, so a long key
  // wait closes it. Microseconds until it may be closed, 0 when it may be
  // closed now, -1 when there is nothing to close.
  std::int64_t idle_in_us() const;
  void suspend_if_idle();
  // Opens the device again after suspend_if_idle(); set() does it as well.
  void resume();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace qm
