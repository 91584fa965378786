// SPDX-License-Identifier: GPL-3.0-or-later
// The ring pattern on the mirror apparatus's photo plate: where its rings
// are drawn and the light's intensity across it, from which the picture's
// circles and the photon-by-photon build-up both come.
#pragma once

#include <cmath>
#include <numbers>

namespace qm {

// The rings' spacing on the 640 x 480 raster: bright rings at 1 to 4 times it.
inline constexpr int kRingSpacing = 6;
// The bright rings the picture draws.
inline constexpr int kRingsDrawn = 4;

// The spot the beam makes on the plate, r in ring spacings from its centre:
// 1 at the centre, falling off smoothly past the fourth ring.
inline double RingSpot(double r) { return std::exp(-(r / kRingsDrawn) * (r / kRingsDrawn)); }

// Both halves arriving together: bright where r is a whole number of
// spacings, dark half-way between; at most 1.
inline double RingIntensity(double r) {
  const double c = std::cos(std::numbers::pi * r);
  return c * c * RingSpot(r);
}

}  // namespace qm
