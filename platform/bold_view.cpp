// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/bold_view.h"

namespace qm {

// Thickens drawn pixels by reading only `plain` and writing only `out`, so a spread colour never
// spreads again.
void bold_rows(const std::uint32_t* plain, std::size_t plain_pitch, std::uint32_t* out, std::size_t out_pitch,
               int w, int d0, int d1, std::uint32_t background) {
  for (int d = d0; d < d1; ++d) {
    const std::uint32_t* row = plain + static_cast<std::size_t>(d) * plain_pitch;
    // Row 0 has nothing above it; later rows look up even across d0.
    const std::uint32_t* above = d > 0 ? row - plain_pitch : nullptr;
    std::uint32_t* o = out + static_cast<std::size_t>(d) * out_pitch;
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = row[x];
      if (p == background && x > 0 && row[x - 1] != background) p = row[x - 1];
      // Runs only while p is still background, so left wins over above, and above over above-left.
      if (p == background && above && above[x] != background) p = above[x];
      if (p == background && above && x > 0 && above[x - 1] != background) p = above[x - 1];
      o[x] = p;
    }
  }
}

}  // namespace qm
