// Module MAKEWAVU: the double-slit apparatus (laser gun, wall with two
// holes), the wave and photon tables and pictures, and the shared page
// window variables.
#pragma once

#include "common/table.h"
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

// Positions of the photon packet walk, written by laser. speed1 depends on the
// laserlength laser finds: the first call of a run (laserlength still 0) gives
// x1line + Round(mx * 20), every later one x1line.
inline int speed1 = 0, speed2 = 0, speed3 = 0;
inline double speed4 = 0;
inline unsigned colorit = 0;  // colour of waves and photons: 3 on CGA, else 14

inline wavetype6 wavephoarray22;  // the long packet
inline unsigned SIZE = 0;         // bytes of the last packet image saved

// State the packet walk shares with the mystery demonstration.
inline char CH = ' ';
inline bool first = false, interfere = false, firstbigwave = false;
inline int speedA = 80;

// Back to the values a fresh program starts with.
void reset();
}  // namespace makewavu

void makewavearray(wavearraytype& wavearray, double& amplitude);
void laser(int& wavelength, int& locphotx, int& locphoty, int& speed0, int& laserlength,
           int& x1line, int& gunx);
void makephoton(int& wavelength, int& locphotx, int& locphoty, int& laserlength,
                wavetype5& wavephoarray, ImageBlock& gammap3);
// useit false: builds the long packet into wavephoarray22 and sixit (and
// zeroes wavephoarray2). useit true: the packet walk to the plate.
void makephoton2(int& wavelength, int& locphotx, int& locphoty, int& laserlength, int& x1line,
                 int& yloc1, wavetype6& wavephoarray2, bool& useit);
void Drawholes(int& x1line, int& yloc1);

}  // namespace qm
