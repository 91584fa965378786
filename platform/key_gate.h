// SPDX-License-Identifier: GPL-3.0-or-later
// The keys between a back end and the program. An extended key reaches the
// program only as an arrow (whose scan codes the program reads as letters
// where its rules say so) or as PgDn, which becomes the go-on key that the
// current wait declares; every other extended key (PgUp, Ins, Del, Home,
// End, the function keys) is taken and dropped, and so is PgDn at a wait
// with no go-on key. It sits above every back end, so a replay, the desktop
// and the web page treat a key script alike, and the key journal, which
// records the keys as the back end gives them, replays exactly.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/backend.h"
#include "platform/crt.h"
#include "platform/wait_keys.h"

namespace qm {

class KeyGate {
 public:
  void declare(const WaitKeys& keys) { keys_ = keys; }
  const WaitKeys& declared() const { return keys_; }

  // KeyPressed: is a key for the program waiting? Drops the keys it would
  // not pass on; never moves the clock.
  bool waiting(Backend& b, const Frame& frame, std::int64_t now_us);
  // ReadKey: the next key code for the program (0, then a scan code, for an
  // extended key).
  std::uint8_t read(Backend& b, const Frame& frame, std::int64_t& now_us);

 private:
  // The scan code the program is handed after a 0, or nothing when the key
  // goes nowhere.
  std::optional<std::uint8_t> pass_scan(std::uint8_t scan) const;

  WaitKeys keys_;
  std::optional<std::uint8_t> pending_;  // the scan code to give after a 0
};

// A scan code that reaches the program as itself: the four arrows.
constexpr bool is_arrow_scan(int scan) {
  return scan == ScanUp || scan == ScanLeft || scan == ScanRight || scan == ScanDown;
}

}  // namespace qm
