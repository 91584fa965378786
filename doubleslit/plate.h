// The main program's double-slit demonstrations.
#pragma once

#include "platform/graph.h"

namespace qm {

void Photoplate(int XDIM1, int YDIM1, int x1line, int xloc1, int yloc1, char& ch);
void Photononly(char& ch);
void Mystery(const ImageBlock& gammap3);

}  // namespace qm
