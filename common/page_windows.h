// SPDX-License-Identifier: GPL-3.0-or-later
// Page windows: where the text window writer drew the last pages, and its
// settings. The last window's bottom edge also fixes where the double-slit
// wall and plate lines end.
#pragma once

namespace qm {

// A page window's left, top and right edges, as the writer left them.
struct WindowEdges {
  int XDIM1 = 0, YDIM1 = 0, xloc1 = 0;
};

struct PageWindows {
  WindowEdges shell;  // the shell's pages
  WindowEdges demo;   // the double-slit and mirror pages
  int yloc1 = 0;      // bottom edge of the last page window, of either kind
  bool wind = false, final = false;  // the writer's flags, as the last page set them
  // The writer's font rule: 2 from the mirror demonstration's start until its
  // normal end (a quit leaves it), which widens a page's leading "i".
  unsigned fontB = 0;
};

}  // namespace qm
