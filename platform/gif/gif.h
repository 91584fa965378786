// SPDX-License-Identifier: GPL-3.0-or-later
// A run as an animated GIF (qm-replay --gif): every frame the desktop would
// present, each held for its virtual time, 16 colours, each frame cropped to
// the rectangle that changed (unchanged pixels in it transparent). The file
// is written as the run goes, so a long run needs little memory.
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend.h"

namespace qm {

class GifRecorder {
 public:
  // At most 50 frames a second: GIF delays count in 1/100 s, and viewers
  // slow a frame held for less than 2/100 s down to 1/10 s.
  static constexpr std::int64_t kFrameUs = 20000;
  // The last frame is held this long before the animation starts again.
  static constexpr int kLastHoldCs = 300;

  // Frames before virtual time from_us are left out.
  explicit GifRecorder(std::ostream& out, std::int64_t from_us = 0);
  ~GifRecorder();
  GifRecorder(const GifRecorder&) = delete;
  GifRecorder& operator=(const GifRecorder&) = delete;

  // The program has run up to virtual time now and the screen is `frame`
  // (the back end's sync, and after a key read that waited).
  void sync(const Frame& frame, std::int64_t now);
  // The run has stopped with the screen `frame`: it is the last frame.
  // False when the file could not be written; `error` says why.
  bool finish(const Frame& frame, std::string* error);

  int frames() const { return frames_; }

 private:
  struct Pending;
  void present(const Frame& frame, std::int64_t at);
  void write_pending(int delay_cs);
  bool fail(const std::string& what);

  std::ostream& out_;
  std::int64_t from_us_;
  void* gif_ = nullptr;  // GifFileType, opened at the first frame
  std::string error_;
  std::unique_ptr<Pending> pending_;
  std::vector<std::uint32_t> shown_;  // the picture so far, RGB
  int width_ = 0, height_ = 0;
  std::array<std::uint32_t, 16> global_rgb_{};
  std::int64_t prev_now_ = 0;
  std::int64_t last_tick_ = -kFrameUs;
  bool started_ = false;
  int frames_ = 0;
};

// A back end that passes every call on to `inner` and shows the recorder
// each frame as it would be presented.
class GifRecordingBackend final : public Backend {
 public:
  GifRecordingBackend(Backend& inner, GifRecorder& recorder) : inner_(inner), rec_(recorder) {}

  Adapter adapter() const override { return inner_.adapter(); }
  bool open_display(int width, int height) override { return inner_.open_display(width, height); }
  void close_display() override { inner_.close_display(); }
  void sync(const Frame& frame, std::int64_t now_us) override {
    rec_.sync(frame, now_us);
    inner_.sync(frame, now_us);
  }
  bool key_waiting(const Frame& frame, std::int64_t now_us) override { return inner_.key_waiting(frame, now_us); }
  std::uint8_t read_key(const Frame& frame, std::int64_t& now_us) override {
    const std::uint8_t k = inner_.read_key(frame, now_us);
    rec_.sync(frame, now_us);
    return k;
  }
  // Key by key, so that the waits are seen (as the headless back end reads lines).
  std::string read_line(const Frame& frame, std::int64_t& now_us, bool) override {
    return read_line_from_keys(*this, frame, now_us);
  }
  void speaker(int hz) override { inner_.speaker(hz); }
  void write_stdout(std::string_view line) override { inner_.write_stdout(line); }

 private:
  Backend& inner_;
  GifRecorder& rec_;
};

}  // namespace qm
