// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/backend.h"

namespace qm {

std::string read_line_from_keys(Backend& b, const Frame& frame, std::int64_t& now_us) {
  std::string line;
  for (;;) {
    const std::uint8_t k = b.read_key(frame, now_us);
    if (k == 13) return line;
    if (k == 0) {
      b.read_key(frame, now_us);  // the scan code of an extended key
      continue;
    }
    if (line.size() < kLineKept) line += static_cast<char>(k);
  }
}

}  // namespace qm
