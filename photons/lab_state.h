// SPDX-License-Identifier: GPL-3.0-or-later
// What the photon lab keeps for the run: its generator and its settings.
#pragma once

#include "photons/chance.h"

namespace qm {

struct PhotonLabState {
  Chance chance;  // seeded on each entry to the lab
  int spacing_step = 2, wavelength_step = 2;
  bool counter_in = false;  // two holes: the counter behind the lower hole
  bool cell_on = false;     // mirror: the lower Pockels cell
  bool curve_shown = false;
  bool mirror = false;  // the mirror apparatus instead of the two holes
};

}  // namespace qm
