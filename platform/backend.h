// SPDX-License-Identifier: GPL-3.0-or-later
// The seam between the platform layer and a back end (headless, desktop, ...).
//
// The platform layer owns the framebuffer, the graphics state and the virtual
// clock; a back end only shows frames, paces time, delivers keys, plays the
// speaker and writes standard output. Back ends end a run by throwing
// qm::Stop from any of their calls; they never call exit().
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/wait_keys.h"

namespace qm {

// What the user's machine has, as detection will find it.
enum class Adapter { VGA, EGA, CGA, Herc, None };

// The screen as it is displayed: palette indices and the RGB each index
// shows (0xRRGGBB), after SetBkColor and the mode's palette.
struct Frame {
  int width = 0;
  int height = 0;
  const std::uint8_t* pixels = nullptr;  // width * height, row-major
  std::array<std::uint32_t, 16> rgb{};
  std::uint32_t color_of(int x, int y) const { return rgb[pixels[y * width + x] & 15]; }
};

// Thrown by a back end to end the run at once.
struct Stop {
  enum Kind {
    Closed,       // the user closed the window or sent a signal: exit code 0
    ScriptDone,   // headless: the program wants a key and the script is used up
    TimeLimit,    // headless: the virtual time limit was reached
  };
  Kind kind;
};

class Backend {
 public:
  virtual ~Backend() = default;

  virtual Adapter adapter() const = 0;

  // Graphics mode entered: a width x height screen. False: no display can be
  // shown (detection then finds no adapter).
  virtual bool open_display(int width, int height) = 0;
  virtual void close_display() = 0;

  // The program has run up to virtual time now_us and the screen is `frame`.
  // Pace against real time, present, pump events. Called after every charged
  // platform operation, so it must be cheap when there is nothing to do.
  virtual void sync(const Frame& frame, std::int64_t now_us) = 0;

  // Is a key waiting at virtual time now_us? Never blocks.
  virtual bool key_waiting(const Frame& frame, std::int64_t now_us) = 0;
  // The next key code (ReadKey's result: an extended key comes as 0, then its
  // scan code). Blocks until one arrives; moves now_us on to its arrival.
  virtual std::uint8_t read_key(const Frame& frame, std::int64_t& now_us) = 0;
  // A line ended by Enter, without the Enter. With a display open it is typed
  // in the window; without one, the back end's console (end of input ends it).
  virtual std::string read_line(const Frame& frame, std::int64_t& now_us, bool display_open) = 0;
  // The oldest waiting key, not taken: its code, and for an extended key
  // (0) its scan code times 256. Asked only just after key_waiting said yes;
  // -1 when the back end cannot tell (the key then reaches the program).
  virtual int peek_key() { return -1; }
  // The program waits for the keys `keys` (declared before the wait's reads,
  // outside the trace); an empty declaration: it waits for none.
  virtual void wait_keys_declared(const WaitKeys& keys) { (void)keys; }

  virtual void speaker(int hz) = 0;  // square wave at hz; 0 = silent
  virtual void write_stdout(std::string_view line) = 0;  // one line, without its end
};

// Backend::peek_key over a buffer of key codes, oldest first (an extended
// key as 0 and its scan code).
template <typename Buffer>
int peek_buffered_key(const Buffer& keys) {
  if (keys.empty()) return -1;
  if (keys[0] != 0 || keys.size() < 2) return keys[0];
  return keys[1] << 8;
}

// What a line read keeps of a long line (for the trace): the program never
// looks at the text, so the rest, up to Enter, is read and dropped, and
// memory stays flat on endless input.
inline constexpr std::size_t kLineKept = 80;

// Keys until Enter (13) or PgDn, the other extended keys dropped: the line
// read of a keyboard.
std::string read_line_from_keys(Backend& b, const Frame& frame, std::int64_t& now_us);

}  // namespace qm
