// SPDX-License-Identifier: GPL-3.0-or-later
// The photon lab, main menu D: single photons land as dots on the plate of
// the two-hole apparatus (or of the half-silvered mirror's), and the bands
// build up from them.
#pragma once

#include <cstdint>

#include "common/apparatus_values.h"
#include "common/outcome.h"
#include "common/page_windows.h"
#include "common/photon_pictures.h"
#include "photons/lab_state.h"

namespace qm {

// Photons per virtual second of the steady stream.
inline constexpr double kStreamRate = 20;

// The colour of a plate pixel hit `hits` times (-1: none yet): it brightens
// at 1, 3, 9 and 27 hits on the 16-colour displays and at 1, 3 and 9 on CGA
// (display class 1), so that the plate never saturates into a flat patch.
int HitColour(std::uint32_t hits, int display_class);

// The lab from its first page until Q (Outcome::Quit). `seed` seeds the
// generator: the virtual time in ms at which the key that chose the lab was
// read.
Outcome photonlab(PhotonLabState& state, long long seed, Apparatus& apparatus, PageWindows& windows,
                  PhotonPictures& pictures);

}  // namespace qm
