// SPDX-License-Identifier: GPL-3.0-or-later
// Pacing for the back ends that run in real time (desktop, web): virtual time
// against the real clock at the chosen speed, pause, frame ticks, the pacing
// loop itself, and which rows of the screen changed since it was last shown.
// The arithmetic takes the elapsed real time `e` (us since the back end
// started); the loop asks the back end (a PacingHost) for its clock and its
// waits.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/backend.h"

namespace qm {

// What the pacing loop needs of a back end.
class PacingHost {
 public:
  virtual std::int64_t elapsed() const = 0;  // real time, us since start
  // A frame tick: take events, present a changed screen, give the system
  // its turn.
  virtual void tick(const Frame& f) = 0;
  // Waits up to `us` (at least a millisecond) or until an event comes, then
  // takes the events and presents what they changed.
  virtual void wait(const Frame& f, std::int64_t us) = 0;
  // Takes events and gives the system its turn, showing nothing.
  virtual void turn(const Frame& f) = 0;

 protected:
  ~PacingHost() = default;
};

class Pacer {
 public:
  static constexpr std::int64_t kFrameUs = 16667;    // present and pump at most 60 times a second
  static constexpr std::int64_t kSleepMinUs = 1000;  // sleep only when this far ahead
  static constexpr std::int64_t kMaxLagUs = 100000;  // virtual time never trails real time by more
  static constexpr int kNormalSpeed = 4;             // speeds are in quarters: 4 is x1

  // Line the clocks up at the next sync (a display has opened).
  void resync() { resync_ = true; }

  // Real time on the virtual clock's scale: it runs at the speed, and stands
  // still while paused.
  std::int64_t real(std::int64_t e) const {
    return paused_ ? base_v_ : base_v_ + (e - base_e_) * quarters_ / kNormalSpeed;
  }

  // A sync at virtual time now: lines the clocks up when asked and, after a
  // stall, lets the program go on at its pace instead of racing to catch up.
  // Returns how far virtual time is ahead of the real clock, in real time.
  std::int64_t sync(std::int64_t now, std::int64_t e) {
    if (resync_) {
      base_v_ = now;
      base_e_ = e;
      show_at_ = now;
      resync_ = false;
    }
    if (real(e) - now > kMaxLagUs) base_v_ -= real(e) - now - kMaxLagUs;
    return left(now, e);
  }
  static bool worth_sleeping(std::int64_t ahead) { return ahead >= kSleepMinUs; }
  // Real time left until the real clock reaches virtual time now (while
  // paused, as if the run went on at once).
  std::int64_t left(std::int64_t now, std::int64_t e) const {
    return (now - real(e)) * kNormalSpeed / quarters_;
  }

  // Speed in quarters of the normal pace (1 is x1/4, 16 is x4). Virtual time
  // goes on from where it is: no jump either way.
  void set_speed(int quarters, std::int64_t e) {
    rebase(e);
    quarters_ = std::clamp(quarters, 1, 16);
  }
  int speed() const { return quarters_; }
  // Paused, virtual time stands still; resumed, it goes on from where it
  // stood, with no frames to catch up.
  void set_paused(bool on, std::int64_t e) {
    if (on == paused_) return;
    rebase(e);
    paused_ = on;
  }
  bool paused() const { return paused_; }

  bool tick_due(std::int64_t e) const { return e - last_tick_ >= kFrameUs; }
  void ticked(std::int64_t e) { last_tick_ = e; }

  // A key read: virtual time moves on to the moment it was read, never back.
  void key_read(std::int64_t& now, std::int64_t e) const { now = std::max(now, real(e)); }

  // --- the loop ---
  static constexpr std::int64_t kHeldWaitUs = 1000000;  // a pause looks again this often

  // The program has run up to virtual time now. The screen is shown once
  // a frame (kFrameUs of real time, or run_ahead_us when longer), each time
  // as the program had it at that moment. Between shows the program sleeps
  // whenever it gets ahead of the clock, so that a tone starts and stops on
  // time; with run_ahead_us it runs on unseen instead, up to the next show,
  // and so wakes once per frame rather than at each of its delays (for a
  // browser, whose compositor draws the whole page for every frame shown;
  // a tone made ahead is played when the clock gets there: left() says how
  // far off that is). Stands still while paused.
  void run_sync(PacingHost& host, const Frame& f, std::int64_t now, std::int64_t run_ahead_us = 0) {
    hold(host, f);
    const std::int64_t e = host.elapsed();
    sync(now, e);
    if (now < show_at_ && tick_due(e)) {
      // Long work with nothing yet to show: the system still gets its turn.
      ticked(e);
      host.turn(f);
    }
    if (show_at_ <= now) {
      // This step reached the show: the screen is shown as it stands, once
      // the clock gets there when the program runs ahead (else it is never
      // more than a millisecond ahead).
      if (run_ahead_us > 0) catch_up(host, f, show_at_);
      ticked(host.elapsed());
      host.tick(f);
      // A frame on; after a long step (a delay, a stall) nothing changes
      // before the next one, which starts at now.
      show_at_ = std::max(show_at_ + std::max(run_ahead_us, kFrameUs) * quarters_ / kNormalSpeed, now);
    }
    if (run_ahead_us == 0) catch_up(host, f, now);
  }

  // Sleeps, taking events, until the real clock reaches virtual time now:
  // a program that ran ahead is shown at the moment it got there.
  void catch_up(PacingHost& host, const Frame& f, std::int64_t now) {
    for (;;) {
      hold(host, f);
      const std::int64_t wait = left(now, host.elapsed());
      if (!worth_sleeping(wait)) return;
      host.wait(f, wait);
    }
  }

  // Waits for events while paused.
  void hold(PacingHost& host, const Frame& f) {
    while (paused_) host.wait(f, kHeldWaitUs);
  }

 private:
  void rebase(std::int64_t e) {
    base_v_ = real(e);
    base_e_ = e;
  }

  std::int64_t base_v_ = 0;  // virtual time at real time base_e_
  std::int64_t base_e_ = 0;
  int quarters_ = kNormalSpeed;
  bool paused_ = false;
  bool resync_ = true;
  std::int64_t last_tick_ = -kFrameUs;
  std::int64_t show_at_ = 0;  // virtual time of the next show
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
