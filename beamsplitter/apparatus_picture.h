// SPDX-License-Identifier: GPL-3.0-or-later
// Apparatus picture, the module images: the labelled half-silvered mirror
// apparatus and the upright photon picture.
#pragma once

#include "common/apparatus_values.h"
#include "common/photon_pictures.h"

namespace qm {

// Fills wavephoarray2a with the upright packet whose axis starts at
// (locphotx, locphoty) and saves its picture in sixit2, erasing it from the
// screen again.
void makephoton3(int& locphotx, int& locphoty, PhotonPictures& pictures);

// Rebuilds the two photon pictures (the horizontal one as the double-slit
// module builds it, the upright one here) with the apparatus values of this
// picture, clears the screen and draws the labelled apparatus.
void image(Apparatus& apparatus, PhotonPictures& pictures);

}  // namespace qm
