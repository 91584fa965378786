// SPDX-License-Identifier: GPL-3.0-or-later
// Wave pages: the catalogue of numbered double-slit text pages, `wavetext`.
#pragma once

#include "common/page_windows.h"

namespace qm {

// Shows page `textno` in a framed window left of the apparatus, with its key
// prompt at the bottom of the screen. The previous page window (the demo
// window's edges and yloc1) and the prompt strip are cleared first; the new
// window's corners are left there. Reads no key. Unknown pages draw nothing.
void wavetext(PageWindows& windows, int textno);

// Top edge of the page window on this screen. The window sits below the
// laser's row; where its 13 lines would reach the prompt row (the 350-line
// screen), it is raised to end just above the prompt.
int WavePageTop();

}  // namespace qm
