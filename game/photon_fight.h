// SPDX-License-Identifier: GPL-3.0-or-later
// Photon fight, the module packmany: the fight-for-the-photon game on the
// half-silvered mirror apparatus, `Packman`.
#pragma once

#include "common/outcome.h"
#include "common/page_windows.h"
#include "common/photon_pictures.h"

namespace qm {

// Runs the game with the apparatus on the screen and the two photon
// pictures of the mirror demonstration; returns when the user quits it
// (Quit after a Q at a wait of the simple fight, else Done).
Outcome Packman(PageWindows& windows, const PhotonPictures& pictures);

}  // namespace qm
