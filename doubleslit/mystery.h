// The mystery with photons only: one photon's halves sent through the two
// holes three times, the last time caught by a counter.
#pragma once

#include "platform/graph.h"

namespace qm {

namespace mystery {
inline int phcntst = 0;        // x of the counter's left edge at its home position
inline ImageBlock pointcount;  // the counter, saved when it is first drawn
inline bool catchphoton = false;

// Back to the values a fresh program starts with.
void reset();
}  // namespace mystery

// Top-left corners of the photon halves at step n (the saved images are put
// there in XOR mode). In phase: U1, L1; out of phase: U2 (raised: U2r), L2;
// the long photon's upper half: U3 (raised: U3r).
struct Place {
  int x, y;
  bool operator==(const Place&) const = default;
};
Place U1(int n);
Place L1(int n);
Place U2(int n);
Place U2r(int n);
Place L2(int n);
Place U3(int n);
Place U3r(int n);

}  // namespace qm
