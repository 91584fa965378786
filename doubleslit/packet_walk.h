// The long photon's walk from the gun through both holes to the plate: the
// animation mode of makephoton2.
#pragma once

namespace qm {

void PacketWalk(int& wavelength, int& locphotx, int& locphoty, int& x1line, int& yloc1);

}  // namespace qm
