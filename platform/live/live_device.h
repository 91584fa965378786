// SPDX-License-Identifier: GPL-3.0-or-later
// The port a real-time device (a desktop window, a browser canvas) gives the
// live back end: open, present the changed rows, the next input, the clock,
// a tone, share a moment. What is the same on every device (pacing, the
// controls, the help panel, the key buffer, the start script) is the live
// back end's; a device only says how its own system does each of these.
// A device ends the run by throwing Stop, like any back end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/controls.h"
#include "platform/moments/key_journal.h"

namespace qm {

// The rows [y0, y1) of f as 32-bit pixels from `out` on, each palette index
// through `lut` (f.rgb in the device's own pixel layout).
inline void rows_as_pixels(const Frame& f, int y0, int y1, const std::array<std::uint32_t, 16>& lut,
                           std::uint32_t* out) {
  const std::size_t w = static_cast<std::size_t>(f.width);
  const std::size_t first = static_cast<std::size_t>(y0) * w, count = static_cast<std::size_t>(y1 - y0) * w;
  for (std::size_t i = 0; i < count; ++i) out[i] = lut[f.pixels[first + i] & 15];
}
inline void rows_as_pixels(const Frame& f, int y0, int y1, const std::array<std::uint32_t, 16>& lut,
                           std::vector<std::uint32_t>& out) {
  out.resize(static_cast<std::size_t>(y1 - y0) * static_cast<std::size_t>(f.width));
  rows_as_pixels(f, y0, y1, lut, out.data());
}

// One input from the device, in the live back end's terms.
struct DeviceInput {
  enum Kind {
    Press,    // a key went down (or a button was pressed)
    Text,     // characters typed, for the key that went down before
    Exposed,  // the device must show the whole screen again
    Lost,     // the device lost what it showed: send the whole screen again
    Closed,   // the user closed the program's window
  };
  enum Action { None, FullScreen, Screenshot, Moment };

  Kind kind = Press;
  std::optional<Control> control;  // Press: a control around the program
  Action action = None;            // Press: a device action, or F2
  std::string codes;               // the key codes the program reads (0 and a scan code for an extended key)
  bool repeat = false;             // Press: the key's auto-repeat
  bool closes_help = true;         // Press: the key closes an open help panel (modifiers do not)
};

// Why share_moment is called.
enum class MomentCause {
  Asked,    // the user asked for it (F2)
  KeyRead,  // the program read a live key: the journal holds one more
  Live,     // the start script is used up and the run goes on live
};

class LiveDevice {
 public:
  virtual ~LiveDevice() = default;

  struct Traits {
    bool display = true;             // a display can be shown at all (else detection finds no adapter)
    bool screenshots = false;        // F12 saves a screenshot (the help panel names it)
    bool help_as_text = false;       // the device shows the help panel's lines itself
    std::int64_t start_turn_us = 0;  // a start script gives the system its turn this often
    // Present at most this often (0: at every frame tick), the program
    // running ahead of the clock between presents (Pacer::run_sync);
    // a key wait or a pause is shown at once.
    std::int64_t present_us = 0;
  };
  virtual Traits traits() const = 0;

  // The clock: real time in us, from any fixed start.
  virtual std::int64_t clock_us() const = 0;

  // A width x height screen: true when it is shown.
  virtual bool open(int width, int height) = 0;
  virtual void close() = 0;
  // Full screen is on: Esc then leaves it (act(FullScreen)) and the program
  // never sees that Esc.
  virtual bool full_screen() const { return false; }
  // Shows f, of which rows [y0, y1) are new (all of them when `whole`, or
  // when f has no pixels: a black screen). False when the rows could not be
  // shown, so that they are sent again.
  virtual bool present(const Frame& f, int y0, int y1, bool whole) = 0;

  enum class Wait {
    Poll,   // take what the system has for the device, never blocking
    Tick,   // a frame tick: also give the system its turn to paint and deliver
    Sleep,  // sleep for us (less than a frame), inputs or not
    Input,  // wait up to us, or until an input comes
    Idle,   // the same while the run stands still (a key wait, a pause): the
            // device may save power meanwhile
  };
  virtual void wait(Wait how, std::int64_t us) = 0;
  // The next input already taken, if any.
  virtual std::optional<DeviceInput> next_input() = 0;
  // The program waits in a key read (true), or a key has come (false).
  virtual void waiting_for_key(bool on) = 0;

  // What the speaker plays from `in_us` on (0: now; later when the program
  // runs ahead of the clock); 0 Hz is silence. (An int, not a time's usual
  // int64: in the web module a virtual call of wait()'s signature counts as
  // one that may sleep.)
  virtual void tone(int hz, int in_us) = 0;
  // The program's own Sound and NoSound calls, before mute and pause
  // (in_us: as for tone).
  virtual void program_sound(int hz, int in_us) {
    static_cast<void>(hz);
    static_cast<void>(in_us);
  }

  virtual void share_moment(const KeyJournal& journal, MomentCause cause) = 0;
  // The keys the program's current wait takes, for a device that marks them.
  virtual void show_wait_keys(const WaitKeys& keys) { static_cast<void>(keys); }
  // The controls' state changed; `help` holds the help panel's lines while it
  // is open on a device that shows them itself.
  virtual void show_controls(const Controls& controls, const std::vector<std::string>& help) = 0;
  // A device action of a Press (full screen, screenshot of `f`).
  virtual void act(DeviceInput::Action action, const Frame& f) = 0;

  // Without a display: a key, or a line, from the device's console, when it
  // has one (at its end the run stops).
  virtual std::optional<std::uint8_t> console_key() { return std::nullopt; }
  virtual std::optional<std::string> console_line() { return std::nullopt; }

  virtual void write_line(std::string_view line) = 0;  // standard output
  virtual void note(const std::string& message) = 0;    // a message for the user
};

}  // namespace qm
