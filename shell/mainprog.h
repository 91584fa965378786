// The main program's shared variables: the menu keys, the done flags, the
// shell's page buffer and window, and the apparatus values, wave tables and
// photon picture that the shell hands to the demonstrations.
#pragma once

#include "common/table.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "common/page_writer.h"

namespace qm {

namespace mainprog {
inline char CH = ' ';   // key of the page loops; demonstrations leave their last key here
inline char ch1 = ' ';  // main-menu key, then the sub-menu key
inline bool done1 = false, done2 = false, done3 = false, done4 = false;  // sub-menu choice run
inline STRARRAYTYPE st;  // page buffer of the shell's pages
inline int XDIM1 = 0, YDIM1 = 0, xloc1 = 0;  // the shell's page window: left, top, right
inline bool useit = false;                    // makephoton2: false only for the build call

inline wavearraytype wavearray;  // the beam's wave table
inline double amplitude = 0;
// Laser geometry (set by laser, and by the packet walk).
inline int wavelength = 0, speed0 = 0, laserlength = 0, gunx = 0;
inline wavetype6 wavephoarray2;  // zeroed by the build call of makephoton2
inline wavetype5 wavephoarray;   // short photon samples
inline ImageBlock gammap3;       // short photon picture
}  // namespace mainprog

// Back to the values of a fresh start (the program may run more than once in
// one process).
void ResetMainProgram();

}  // namespace qm
