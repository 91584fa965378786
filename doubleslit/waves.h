// Module makewav2: waves through the two holes, and the photon counter.
#pragma once

#include "common/table.h"
#include "platform/graph.h"

namespace qm {

namespace makewav2 {
inline int n = 0;     // frame number of the current phase
inline int m = 0;     // front of the beam wave, in pixels from where it starts
inline int k = 0;     // sample index of the beam wave while it is drawn
inline int gunx = 0;  // rear end of the gun, as laser leaves it

// The photon counter of counter mode.
inline int phcntst = 0;        // x reference: x1line + laserlength + Round(mx * 9)
inline ImageBlock counterpnt;  // the empty counter box
inline unsigned size = 0;      // its bytes
inline int movenumber = 0;     // position number: 0, 1 at the first move, 6 after the last
inline int countk = 1;         // last index of the count plot drawn so far
inline bool firstmove = true, secondmove = false;
// The run's values the counter is placed from (set by makecounter).
inline int counterspeed0 = 0, counterlocphoty = 0;

void reset();
}  // namespace makewav2

// The wave demonstration: wave mode (two passes onto the plate) or, with
// makewavu::showcounter, counter mode (the counter moved down the plate line).
// Every key read is left in ch; 'Q' after a quit.
void makewave(wavearraytype& wavearray, double amplitude, int& wavelength, int& locphotx,
              int& locphoty, int& speed0, int& laserlength, int& x1line, char& ch);

// Draws the counter box beside the plate line with its labels and saves the
// empty box image.
void makecounter(int x1line, int laserlength, int speed0, int locphoty);
// Moves the counter to row movenumber - 1 (the first call takes it from its
// start place to row 0) and extends the count plot.
void Movethecounter(int movenumber);
// The count plot's point for index k (0 to 120).
void CountPoint(int k, int& x, int& y);

}  // namespace qm
