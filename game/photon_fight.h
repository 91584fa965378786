// Module packmany: the fight-for-the-photon game on the half-silvered
// mirror apparatus.
#pragma once

#include "platform/graph.h"

namespace qm {

// Runs the game with the apparatus on the screen and the two photon
// pictures of the mirror demonstration; returns when the user quits it.
void Packman(ImageBlock& sixit, ImageBlock& sixit2);

}  // namespace qm
