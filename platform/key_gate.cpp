// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/key_gate.h"

namespace qm {

// Filters a back end's keys for the program: read and waiting both put extended keys to pass_scan,
// and pending_ carries a scan code from one read to the next.
std::optional<std::uint8_t> KeyGate::pass_scan(std::uint8_t scan) const {
  if (is_arrow_scan(scan)) return scan;
  if (scan == ScanPgDn && keys_.go_on() != 0) return scan;
  return std::nullopt;
}

bool KeyGate::waiting(Backend& b, const Frame& frame, std::int64_t now_us) {
  if (pending_) return true;
  for (;;) {
    if (!b.key_waiting(frame, now_us)) return false;
    const int head = b.peek_key();
    // A nonzero low byte is an ordinary key; after a 0 the high byte holds the scan code.
    if (head < 0 || (head & 0xFF) != 0) return true;
    if (pass_scan(static_cast<std::uint8_t>(head >> 8))) return true;
    // A key that goes nowhere, there now: taken whole without moving the clock.
    std::int64_t at = now_us;
    // Two reads, since a scan code left behind would pass for an ordinary key.
    b.read_key(frame, at);
    b.read_key(frame, at);
  }
}

std::uint8_t KeyGate::read(Backend& b, const Frame& frame, std::int64_t& now_us) {
  if (pending_) {
    const std::uint8_t s = *pending_;
    pending_.reset();
    return s;
  }
  for (;;) {
    const std::uint8_t k = b.read_key(frame, now_us);
    if (k != 0) return k;
    const std::uint8_t scan = b.read_key(frame, now_us);
    const auto passed = pass_scan(scan);
    if (!passed) continue;
    if (*passed != ScanPgDn) {
      pending_ = scan;
      return 0;
    }
    const int go = keys_.go_on();
    if (go < kKeyExtended) return static_cast<std::uint8_t>(go);
    // With the right arrow (256 + 77) this read gives 0 and the next 77.
    pending_ = static_cast<std::uint8_t>(go - kKeyExtended);
    return 0;
  }
}

}  // namespace qm
