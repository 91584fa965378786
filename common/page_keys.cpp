// SPDX-License-Identifier: GPL-3.0-or-later
// Page keys (see page_keys.h).
#include "common/page_keys.h"

namespace qm {

void screenwrap(STRARRAYTYPE& s, WindowEdges& edges, PageWindows& windows) {
  graphwindwrite(s, edges.XDIM1, edges.YDIM1, edges.xloc1, windows.yloc1, windows.wind, windows.final,
                 windows.fontB);
}

void ArrowFlag(bool& gomove, char scan) {
  if (scan == ScanRight) gomove = true;
  if (scan == ScanDown) gomove = false;
}

void arrowmove(bool& gomove, char& ch) {
  if (ch != 0) return;
  ch = ReadKey();
  ArrowFlag(gomove, ch);
}

void DeclareKeys(std::string_view keys, int go_on) {
  WaitKeys k;
  if (keys.empty())
    for (int key : kReaderKeys) k.accept(key);
  for (char c : keys) k.accept(static_cast<unsigned char>(c));
  k.set_go_on(go_on);
  DeclareWaitKeys(k);
}

char KeyStep(bool& gomove) {
  char ch = UpCase(ReadKey());
  arrowmove(gomove, ch);
  return ch;
}

}  // namespace qm
