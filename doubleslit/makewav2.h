// Module makewav2: waves through the two holes, and the photon counter.
#pragma once

#include "doubleslit/tables.h"

namespace qm {

void makewave(wavearraytype& wavearray, double amplitude, int& wavelength, int& locphotx,
              int& locphoty, int& speed0, int& laserlength, int& x1line, char& ch);

}  // namespace qm
