// SPDX-License-Identifier: GPL-3.0-or-later
// The two-hole apparatus's geometry on the current screen: the wall with its
// two holes and the photographic plate, placed from the wall's x.
#pragma once

namespace qm {

struct TwoHoleGeometry {
  int wall_x = 0;
  int plate_x = 0;  // 0.27 of the screen's width right of the wall
  int counter_offset = 0;  // an eighth of the screen's width: the photon counter's offset (speed0)
  // The holes, as the rows where the wall is cut (320 x 200 rows 45 to 50
  // and 65 to 70, scaled to the screen).
  int upper_hole_top = 0, upper_hole_bottom = 0;
  int lower_hole_top = 0, lower_hole_bottom = 0;
};

TwoHoleGeometry TwoHoleGeometryAt(int wall_x);

// Cuts the two holes into the wall drawn at wall_x (XOR lines), leaving the
// copy write mode.
void CutHoles(const TwoHoleGeometry& g);

}  // namespace qm
