// SPDX-License-Identifier: GPL-3.0-or-later
// The bold view, for projectors: one-pixel lines drawn in dots are faint on a
// large screen, so at presentation each device pixel of background next to a
// drawn pixel on its left, above it or above-left takes that pixel's colour.
// Every drawn pixel thus grows by one device pixel to the right and below.
// The program's picture, its trace and its screenshots are not touched.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qm {

// Writes rows [d0, d1) of `out` (pitch in pixels) as the bold view of the
// scaled picture `plain` (w pixels a row, its own pitch): `background` is the
// packed colour of the background. `plain` must hold row d0 - 1 as well, when
// d0 > 0; `out` may not be `plain`.
void bold_rows(const std::uint32_t* plain, std::size_t plain_pitch, std::uint32_t* out, std::size_t out_pitch,
               int w, int d0, int d1, std::uint32_t background);

}  // namespace qm
