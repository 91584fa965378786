// SPDX-License-Identifier: GPL-3.0-or-later
// The period PC's drawing speed, as virtual time charged per platform call.
//
// Animations without Delay calls were paced by how fast the machine drew, so
// every drawing call costs virtual time: a fixed cost per call plus a cost per
// pixel written. Back ends sleep when virtual time runs ahead of the real
// clock, so those animations keep the period pace on any machine.
//
// Calibration:
// - EGA/VGA class (a 286/386 with VGA): a frame that puts four photon images
//   (79 x 37 pixels, 2923 pixels each) costs 4 x (40 + 2923 x 0.84) us,
//   about 10 ms, so a 50-frame loop takes about 0.5 s.
// - CGA class (an 8088 PC): the CGA animations plot about 80 single pixels a
//   frame with PutPixel and have no delays; 80 x (90 + 1 x 10) us = 8 ms a
//   frame gives about 2 s for 250 frames.
// - Solid fills (Bar, ClearViewPort, ClearDevice) wrote whole bytes with all
//   planes enabled, far faster per pixel: a full VGA clear took about 25 ms
//   (307200 x 0.08 us), a full CGA clear about 20 ms (64000 x 0.3 us).
#pragma once

#include <cstdint>

namespace qm {

struct CostModel {
  std::int64_t call_us;  // every charged call
  double pixel_us;       // every pixel written
  double fill_pixel_us;  // every pixel of a solid fill
  std::int64_t poll_us;  // a KeyPressed poll
  std::int64_t cost(long pixels) const {
    return call_us + static_cast<std::int64_t>(static_cast<double>(pixels) * pixel_us);
  }
  std::int64_t fill_cost(long pixels) const {
    return call_us + static_cast<std::int64_t>(static_cast<double>(pixels) * fill_pixel_us);
  }
};

inline constexpr CostModel kCostVga{40, 0.84, 0.08, 20};
inline constexpr CostModel kCostCga{90, 10.0, 0.3, 50};

}  // namespace qm
