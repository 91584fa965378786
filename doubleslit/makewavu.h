// Module MAKEWAVU: the double-slit apparatus (laser gun, wall with two
// holes), the wave and photon tables and pictures, and the shared page
// window variables.
#pragma once

#include "doubleslit/tables.h"
#include "platform/graph.h"

namespace qm {

namespace makewavu {
inline int x1line = 0;  // screen x of the wall with the two holes
inline int yloc1 = 0;   // bottom edge of the last page window; lower end of the wall
// The last page window's left, top and right edges, and the writer's flags.
inline int XDIM1 = 0, YDIM1 = 0, xloc1 = 0;
inline bool wind = false, final = false;
inline bool goright = false;  // movement flag of the key step
inline bool showcounter = false;
inline ImageBlock sixit;  // long photon, horizontal
}  // namespace makewavu

void makewavearray(wavearraytype& wavearray, double& amplitude);
void laser(int& wavelength, int& locphotx, int& locphoty, int& speed0, int& laserlength,
           int& x1line, int& gunx);
void makephoton(int& wavelength, int& locphotx, int& locphoty, int& laserlength,
                wavetype5& wavephoarray, ImageBlock& gammap3);
void makephoton2(int& wavelength, int& locphotx, int& locphoty, int& laserlength, int& x1line,
                 int& yloc1, wavetype6& wavephoarray2, bool& useit);
void Drawholes(int& x1line, int& yloc1);

}  // namespace qm
