// The catalogue of numbered double-slit text pages.
#pragma once

namespace qm {

// Shows page `textno` in a framed window left of the apparatus, with its key
// prompt at the bottom of the screen. The previous page window (the module's
// XDIM1 ... yloc1) and the prompt strip are cleared first; the new window's
// corners are left in those variables. Reads no key. Unknown pages draw
// nothing.
void wavetext(int textno);

}  // namespace qm
