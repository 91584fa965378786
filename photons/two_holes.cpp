// SPDX-License-Identifier: GPL-3.0-or-later
#include "photons/two_holes.h"

#include <cmath>
#include <numbers>

#include "beamsplitter/ring_pattern.h"

namespace qm {

namespace {

double Sinc(double x) { return x == 0 ? 1.0 : std::sin(x) / x; }

}  // namespace

TwoHoles::TwoHoles(int plate_height_, int distance_, int spacing_step, int wavelength_step)
    : plate_height(plate_height_), distance(distance_) {
  // The band count grows by the same factor at each step of either key, so
  // that the four steps of both together span kFewestBands to kMostBands.
  const int top = kLabSteps - 1;
  const double factor = std::pow(kMostBands / kFewestBands, 1.0 / (2 * top));
  const double bands = kFewestBands * std::pow(factor, spacing_step + (top - wavelength_step));
  const double closest = plate_height / 16.0;
  spacing = closest * std::pow(factor, spacing_step);
  // Half the closest spacing: at the closest holes the envelope's first dark
  // place still lies beyond the plate's edge.
  hole_width = closest / 2;
  band_spacing = plate_height / bands;
  wavelength = band_spacing * spacing / distance;
}

double TwoHoles::Envelope(double y) const {
  // sinc^2(pi w y / (wavelength L)), with wavelength L = s a.
  const double e = Sinc(std::numbers::pi * hole_width * y / (band_spacing * spacing));
  return e * e;
}

double TwoHoles::Intensity(double y) const {
  const double c = std::cos(std::numbers::pi * y / band_spacing);
  return c * c * Envelope(y);
}

// Rejection: a place drawn evenly over the plate is kept with the
// intensity there (at most 1), so kept places follow the intensity exactly.
std::optional<double> LandingPlace(const TwoHoles& holes, bool counter_in, Chance& chance) {
  if (counter_in && chance.WithChance(kLowerPathShare)) return std::nullopt;
  const double half = holes.plate_height / 2.0;
  for (;;) {
    const double y = (chance.Uniform() * 2 - 1) * half;
    const double keep = counter_in ? holes.Envelope(y) : holes.Intensity(y);
    if (chance.Uniform() < keep) return y;
  }
}

std::optional<PlatePoint> RingLandingPlace(double half, bool cell_on, Chance& chance) {
  if (cell_on && chance.WithChance(kLowerPathShare)) return std::nullopt;
  for (;;) {
    const PlatePoint p{(chance.Uniform() * 2 - 1) * half, (chance.Uniform() * 2 - 1) * half};
    const double r = std::hypot(p.x, p.y);
    const double keep = cell_on ? RingSpot(r) : RingIntensity(r);
    if (chance.Uniform() < keep) return p;
  }
}

}  // namespace qm
