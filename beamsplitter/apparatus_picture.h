// Module images: the labelled half-silvered mirror apparatus, the upright
// photon picture and the photon start position.
#pragma once

#include "common/table.h"
#include "platform/graph.h"

namespace qm {

// The upright packet's table: horizontal offsets, indexed along the travel.
using wavetype6a = Table<0, 252>;

namespace images {
inline int locphotx = 0, locphoty = 0;  // start position of the photon and laser pictures
inline ImageBlock sixit2;               // long photon, upright
inline wavetype6a wavephoarray2a;       // its samples
}  // namespace images

// Fills wavephoarray2a with the upright packet whose axis starts at
// (locphotx, locphoty) and saves its picture in images::sixit2, erasing it
// from the screen again.
void makephoton3(int& locphotx, int& locphoty, wavetype6a& wavephoarray2a);

// Rebuilds the two photon pictures (the horizontal one with its table in the
// double-slit module, the upright one here), stores them in sixit and
// sixit2 as well, clears the screen and draws the labelled apparatus.
void image(ImageBlock& sixit, ImageBlock& sixit2);

}  // namespace qm
