// SPDX-License-Identifier: GPL-3.0-or-later
// Page keys (see page_keys.h).
#include "common/page_keys.h"

namespace qm {

void screenwrap(STRARRAYTYPE& s, WindowEdges& edges, PageWindows& windows) {
  graphwindwrite(s, edges.XDIM1, edges.YDIM1, edges.xloc1, windows.yloc1, windows.wind, windows.final,
                 windows.fontB);
}

void arrowmove(bool& gomove, char& ch) {
  if (ch != 0) return;
  ch = ReadKey();
  if (ch == ScanRight) gomove = true;
  if (ch == ScanDown) gomove = false;
}

char KeyStep(bool& gomove) {
  // Upper-casing comes before arrowmove, so a scan code read there is returned unchanged, while a
  // 0 passes through UpCase and still marks an extended key.
  char ch = UpCase(ReadKey());
  arrowmove(gomove, ch);
  return ch;
}

}  // namespace qm
