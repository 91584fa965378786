// SPDX-License-Identifier: GPL-3.0-or-later
// The controls that the real-time back ends (desktop, web) keep around the
// program: pause, speed, sound, the help panel and the bold view. The program never sees
// their keys. One state machine for both back ends: each maps its own keys or
// buttons to a Control and shows the state its own way (window title, page
// label), and both draw the same help panel over the picture.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/pacer.h"
#include "platform/wait_keys.h"

namespace qm {

enum class Control { Help, Pause, Slower, Faster, NormalSpeed, Sound, Bold };

// The speeds F6 and F7 step through, in quarters of the normal pace.
inline constexpr std::array<int, 5> kSpeedSteps{1, 2, 4, 8, 16};

// "0.25", "1/4", "0.5", "1/2", "1", "2", "4" (an "x" before it allowed) as
// quarters; nothing for any other text.
std::optional<int> parse_speed(std::string_view text);
// "x1/4", "x1/2", "x1", "x2", "x4".
std::string speed_name(int quarters);

class Controls {
 public:
  Controls(Pacer& pace, int speed_quarters, bool muted, bool bold = false);

  // A control key or button at real time e.
  void apply(Control c, std::int64_t e);
  // Any other key at real time e. True when it only closed the help panel
  // (the program must not see it).
  bool other_key(std::int64_t e);

  bool paused() const { return paused_; }
  bool help() const { return help_; }
  bool muted() const { return muted_; }
  // The bold view (for projectors): the device thickens what it shows.
  bool bold() const { return bold_; }
  int speed() const { return pace_.speed(); }
  // The run stands still: paused, or the help panel is open.
  bool held() const { return paused_ || help_; }

  // True once after each change, so that the back end shows it.
  bool take_changed() {
    const bool c = changed_;
    changed_ = false;
    return c;
  }

  // "" at x1 and running; else " - PAUSED", " - x2", " - PAUSED - x1/2".
  std::string mark() const;

  // The help panel's sections that the program and its front end give: the
  // program's own keys, and lines after the controls (a chapter list).
  void set_help(std::vector<std::string> program_keys, std::vector<std::string> extra) {
    program_help_ = std::move(program_keys);
    extra_help_ = std::move(extra);
  }
  // The help panel's lines; `screenshots`: F12 saves one here.
  std::vector<std::string> help_lines(bool screenshots) const;
  // The keys the program's current wait takes, for the help panel.
  void set_wait_keys(const WaitKeys& keys) { wait_keys_ = keys; }

 private:
  void hold(std::int64_t e) { pace_.set_paused(held(), e); }

  Pacer& pace_;
  bool paused_ = false;
  bool help_ = false;
  bool muted_ = false;
  bool bold_ = false;
  bool changed_ = true;
  std::vector<std::string> program_help_;
  std::vector<std::string> extra_help_;
  WaitKeys wait_keys_;
};

// The help panel over the picture: `picture` scaled to 640 x 480 with the
// panel in its middle, in the picture's own colours. Returns the frame to
// show; its pixels live in `store`.
Frame draw_help_panel(const Frame& picture, const std::vector<std::string>& lines, std::vector<std::uint8_t>& store);

}  // namespace qm
