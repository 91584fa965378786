// SPDX-License-Identifier: GPL-3.0-or-later
// Apparatus values: the double-slit apparatus as the shell and the
// demonstrations share it (start values from Initialize, the rest from laser).
#pragma once

#include "common/table.h"

namespace qm {

struct Apparatus {
  int x1line = 0;               // screen x of the wall with the two holes
  int locphotx = 0, locphoty = 0;  // start of the photon and laser pictures (the muzzle)
  int wavelength = 0;           // of the laser light, in pixels
  int laserlength = 0;          // length of the gun
  int gunx = 0;                 // rear end of the gun
  int speed0 = 0;               // GetMaxX / 8: the counter's offset from the plate
  wavearraytype wavearray;      // the beam's wave samples
  double amplitude = 0;         // their amplitude
};

}  // namespace qm
