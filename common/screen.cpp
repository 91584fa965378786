// SPDX-License-Identifier: GPL-3.0-or-later
// Screen and scale (see screen.h).
#include "common/screen.h"

#include <cmath>

#include "platform/graph.h"

namespace qm {

int Round(double v) { return static_cast<int>(std::lround(v)); }

int DisplayClass() {
  const int maxx = GetMaxX();
  // Before InitGraph (or after a failed one) there is no screen.
  if (maxx <= 0) return 0;
  return maxx == kRasterMaxX ? 1 : 2;
}

double mx() { return GetMaxX() / static_cast<double>(kRasterMaxX); }
double my() { return GetMaxY() / static_cast<double>(kRasterMaxY); }
double mx640() { return GetMaxX() / static_cast<double>(kWideRasterMaxX); }
double my480() { return GetMaxY() / static_cast<double>(kWideRasterMaxY); }

int Wavelength() { return Round(mx() * 88 / 2); }

int WaveColour() { return DisplayClass() == 1 ? kCgaColour3 : Yellow; }

void FullScreen() { SetViewPort(0, 0, GetMaxX(), GetMaxY(), true); }

void ClearBox(int x1, int y1, int x2, int y2) {
  SetViewPort(x1, y1, x2, y2, true);
  ClearViewPort();
  FullScreen();
}

}  // namespace qm
