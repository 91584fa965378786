// SPDX-License-Identifier: GPL-3.0-or-later
// Double-slit apparatus, the module MAKEWAVU: the laser gun, the wall with two
// holes, the wave table and the photon pictures, and the paths the photon
// packets take from the holes.
#pragma once

#include "common/apparatus_values.h"
#include "common/page_windows.h"
#include "common/photon_pictures.h"
#include "common/table.h"

namespace qm {

// The photon packets' paths from the holes (set by laser and the packet
// walk) and the pass flags the packet walk shares with the mystery.
struct PhotonPaths {
  int speed1 = 0, speed2 = 0, speed3 = 0;  // start x, x step, axis y
  double speed4 = 0;                       // x step of the raised halves
  bool first = false;         // the photon is still at the muzzle
  bool interfere = false;     // the second pass: halves out of phase
  bool firstbigwave = false;  // the photon has not yet slid into the wall
  int speedA = 80;
  char CH = ' ';         // the packet walk's last key; 'Q' after a quit at its pages
  bool goright = false;  // movement flag of the key step
};

void makewavearray(wavearraytype& wavearray, double& amplitude);
// The packet paths' start from the muzzle, the wave length and the gun's
// length in `a`.
void StartPaths(PhotonPaths& paths, const Apparatus& a);
// The gun and its label; the apparatus values and the packet paths. speed1
// depends on the laserlength laser finds: the first call of a run (still 0)
// gives x1line + Round(mx * 20), every later one x1line.
void laser(PhotonPaths& paths, Apparatus& apparatus);
// The short photon: its samples and picture.
void makephoton(int& locphotx, int& locphoty, PhotonPictures& pictures);
// useit false: builds the long packet into wavephoarray22 and sixit (and
// zeroes wavephoarray2). useit true: the packet walk to the plate.
void makephoton2(Apparatus& apparatus, PageWindows& windows, PhotonPaths& paths, PhotonPictures& pictures,
                 bool useit);
void Drawholes(int x1line, int yloc1);

}  // namespace qm
