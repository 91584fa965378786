// SPDX-License-Identifier: GPL-3.0-or-later
// Photon pictures: the photon shapes as sample tables and as the saved images
// that are stamped in XOR mode, built by the double-slit module and the
// beam-splitter picture.
#pragma once

#include "common/table.h"
#include "platform/graph.h"

namespace qm {

struct PhotonPictures {
  wavetype5 wavephoarray;     // short photon samples
  ImageBlock gammap3;         // short photon picture
  wavetype6 wavephoarray22;   // long photon samples
  ImageBlock sixit;           // long photon picture, horizontal
  wavetype6a wavephoarray2a;  // long photon samples, upright
  ImageBlock sixit2;          // long photon picture, upright
  wavetype6 wavephoarray2;    // zeroed by the long photon's build; nothing reads it
  unsigned SIZE = 0;          // bytes of the last packet image saved
};

// The short photon drawn at the muzzle (locphotx, locphoty): its samples into
// wavephoarray, its picture saved into gammap3 and erased again.
void makephoton(int& locphotx, int& locphoty, PhotonPictures& pictures);
// The long photon the same way: samples into wavephoarray22 (wavephoarray2
// zeroed), picture into sixit. The build mode of makephoton2.
void makelongphoton(int locphotx, int locphoty, PhotonPictures& pictures);

}  // namespace qm
