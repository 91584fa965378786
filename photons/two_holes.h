// SPDX-License-Identifier: GPL-3.0-or-later
// The two-hole apparatus of the photon lab as laid out on the screen, and
// the intensity of the light it sends to the plate: where a photon may land.
#pragma once

#include <optional>

#include "photons/chance.h"

namespace qm {

// Five steps each of hole spacing and wavelength.
inline constexpr int kLabSteps = 5;
// Bands across the plate at the closest holes and longest wave, and at the
// widest holes and shortest wave.
inline constexpr double kFewestBands = 3, kMostBands = 15;

struct TwoHoles {
  // The plate's height and the wall-to-plate distance on screen, in pixels;
  // the settings' steps, 0 to kLabSteps - 1 (spacing: closest first;
  // wavelength: shortest first).
  TwoHoles(int plate_height, int distance, int spacing_step, int wavelength_step);

  int plate_height;
  int distance;        // L, wall to plate
  double spacing;      // a, centre to centre of the holes
  double hole_width;   // w, the same at every spacing
  double band_spacing; // s = wavelength x L / a, from one bright band to the next
  double wavelength;   // in pixels of this screen

  double Bands() const { return plate_height / band_spacing; }
  // y: from the plate's centre, in pixels. The single-hole envelope, sinc^2,
  // 1 at the centre; and the two holes together, cos^2 of the path
  // difference's phase times it, at most 1.
  double Envelope(double y) const;
  double Intensity(double y) const;
};

// One photon through the lab. With the counter behind the lower hole in,
// half the photons are caught there (nullopt: a click) and the rest land as
// from the upper hole alone, with the envelope; otherwise they land with the
// two-hole intensity. The result is y from the plate's centre, inside the
// plate.
std::optional<double> LandingPlace(const TwoHoles& holes, bool counter_in, Chance& chance);

// The mirror apparatus's plate: with the lower Pockels cell on, half the
// photons go to its detector (nullopt) and the rest make a plain spot;
// otherwise they land in the rings. The place is (x, y) from the centre, in
// ring spacings, inside a square of half-side `half`.
struct PlatePoint {
  double x = 0, y = 0;
};
std::optional<PlatePoint> RingLandingPlace(double half, bool cell_on, Chance& chance);

// A photon's chance to take the path with the counter (or the cell) in it.
inline constexpr double kLowerPathShare = 0.5;

}  // namespace qm
