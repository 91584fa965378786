// SPDX-License-Identifier: GPL-3.0-or-later
// The two-hole apparatus's geometry (see two_hole_geometry.h).
#include "doubleslit/two_hole_geometry.h"

#include "common/screen.h"
#include "platform/graph.h"

namespace qm {

// Rounds each offset apart from wall_x, so the spacing is the same wherever the wall stands: with
// GetMaxX() at 319 the plate lies 86 pixels to its right.
TwoHoleGeometry TwoHoleGeometryAt(int wall_x) {
  TwoHoleGeometry g;
  g.wall_x = wall_x;
  g.plate_x = wall_x + Round(GetMaxX() * 0.27);
  g.counter_offset = Round(GetMaxX() * 0.125);
  g.upper_hole_top = Round(my() * 45);
  g.upper_hole_bottom = Round(my() * 50);
  g.lower_hole_top = Round(my() * 65);
  g.lower_hole_bottom = Round(my() * 70);
  return g;
}

void CutHoles(const TwoHoleGeometry& g) {
  // XOR in the wall's colour erases it, so a second call without a fresh wall line would fill the
  // holes again.
  SetWriteMode(XORPut);
  Line(g.wall_x, g.lower_hole_bottom, g.wall_x, g.lower_hole_top);
  Line(g.wall_x, g.upper_hole_bottom, g.wall_x, g.upper_hole_top);
  SetWriteMode(CopyPut);
}

}  // namespace qm
