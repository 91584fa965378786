// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend.h"

#include "platform/crt.h"

namespace qm {

// Collects key codes into a line, handing now_us to each blocking read so that it ends at the last
// key's arrival.
std::string read_line_from_keys(Backend& b, const Frame& frame, std::int64_t& now_us) {
  std::string line;
  for (;;) {
    const std::uint8_t k = b.read_key(frame, now_us);
    if (k == 13) return line;
    // The scan code must be consumed here, or it would be stored as a letter.
    if (k == 0) {
      if (b.read_key(frame, now_us) == static_cast<std::uint8_t>(ScanPgDn)) return line;  // PgDn goes on, as Enter
      continue;
    }
    if (line.size() < kLineKept) line += static_cast<char>(k);
  }
}

}  // namespace qm
