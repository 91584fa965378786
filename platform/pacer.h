// Pacing for the back ends that run in real time (desktop, web): virtual time
// against the real clock, frame ticks, and which rows of the screen changed
// since it was last shown. Pure arithmetic: the back end reads its own clock
// and passes the elapsed real time `e` (us since it started).
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/backend.h"

namespace qm {

class Pacer {
 public:
  static constexpr std::int64_t kFrameUs = 16667;    // present and pump at most 60 times a second
  static constexpr std::int64_t kSleepMinUs = 1000;  // sleep only when this far ahead
  static constexpr std::int64_t kMaxLagUs = 100000;  // virtual time never trails real time by more

  // Line the clocks up at the next sync (a display has opened).
  void resync() { resync_ = true; }

  // Real time on the virtual clock's scale.
  std::int64_t real(std::int64_t e) const { return e - base_us_; }

  // A sync at virtual time now: lines the clocks up when asked and, after a
  // stall, lets the program go on at its pace instead of racing to catch up.
  // Returns how far virtual time is ahead of the real clock.
  std::int64_t sync(std::int64_t now, std::int64_t e) {
    if (resync_) {
      base_us_ = e - now;
      resync_ = false;
    }
    if (real(e) - now > kMaxLagUs) base_us_ += real(e) - now - kMaxLagUs;
    return now - real(e);
  }
  static bool worth_sleeping(std::int64_t ahead) { return ahead >= kSleepMinUs; }
  // Time left until the real clock reaches virtual time now.
  std::int64_t left(std::int64_t now, std::int64_t e) const { return now - real(e); }

  bool tick_due(std::int64_t e) const { return e - last_tick_ >= kFrameUs; }
  std::int64_t to_tick(std::int64_t e) const { return last_tick_ + kFrameUs - e; }
  void ticked(std::int64_t e) { last_tick_ = e; }

  // A key read: virtual time moves on to the moment it was read, never back.
  void key_read(std::int64_t& now, std::int64_t e) const { now = std::max(now, real(e)); }

 private:
  std::int64_t base_us_ = 0;
  bool resync_ = true;
  std::int64_t last_tick_ = -kFrameUs;
};

// What the screen last showed, to find the rows a new frame changes.
class ShownFrame {
 public:
  // The rows [y0, y1) of f that differ from what is shown; all of them after
  // a change of size or palette, or when nothing was shown yet.
  void changed_rows(const Frame& f, int& y0, int& y1) const {
    y0 = 0;
    y1 = f.pixels ? f.height : 0;
    if (f.width != w_ || f.height != h_ || f.rgb != rgb_ || px_.empty()) return;
    const auto row = [&](int y) {
      const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(f.width);
      return std::memcmp(px_.data() + at, f.pixels + at, static_cast<std::size_t>(f.width)) != 0;
    };
    while (y0 < y1 && !row(y0)) ++y0;
    while (y1 > y0 && !row(y1 - 1)) --y1;
  }
  // Rows [y0, y1) of f are now shown.
  void shown(const Frame& f, int y0, int y1) {
    const std::size_t w = static_cast<std::size_t>(f.width);
    const std::size_t n = w * static_cast<std::size_t>(f.height);
    if (f.width != w_ || f.height != h_) {
      px_.assign(n, 0);
      w_ = f.width;
      h_ = f.height;
    }
    rgb_ = f.rgb;
    if (y1 > y0) std::memcpy(px_.data() + static_cast<std::size_t>(y0) * w, f.pixels + static_cast<std::size_t>(y0) * w,
                             static_cast<std::size_t>(y1 - y0) * w);
  }
  void forget() {
    px_.clear();
    w_ = h_ = 0;
  }

 private:
  std::vector<std::uint8_t> px_;
  std::array<std::uint32_t, 16> rgb_{};
  int w_ = 0, h_ = 0;
};

}  // namespace qm
