// SPDX-License-Identifier: GPL-3.0-or-later
// Packet walk: the long photon's walk from the gun through both holes to the
// plate, the animation mode of makephoton2.
#pragma once

#include "common/apparatus_values.h"
#include "common/page_windows.h"
#include "common/photon_pictures.h"
#include "doubleslit/apparatus.h"

namespace qm {

// Leaves paths.CH at 'Q' after a quit at its pages.
void PacketWalk(Apparatus& apparatus, PageWindows& windows, PhotonPaths& paths,
                const PhotonPictures& pictures);

}  // namespace qm
