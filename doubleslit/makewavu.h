// Module MAKEWAVU: the double-slit apparatus values and the shared page
// window variables.
#pragma once

namespace qm::makewavu {

inline int x1line = 0;  // screen x of the wall with the two holes
inline int yloc1 = 0;   // bottom edge of the last page window; lower end of the wall
// The last page window's left, top and right edges, and the writer's flags.
inline int XDIM1 = 0, YDIM1 = 0, xloc1 = 0;
inline bool wind = false, final = false;
inline bool goright = false;  // movement flag of the key step

}  // namespace qm::makewavu
