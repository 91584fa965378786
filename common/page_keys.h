// SPDX-License-Identifier: GPL-3.0-or-later
// Page keys, the page wrapper and key helper: a page shown in its window, and
// the system's key protocol (the key step and the waits built on it).
#pragma once

#include "common/page_windows.h"
#include "common/page_writer.h"
#include "platform/crt.h"

namespace qm {

// Shows page s through graphwindwrite in the window at `edges` with the
// writer's flags and font rule; the window's right and bottom edges come back
// in edges.xloc1 and windows.yloc1.
void screenwrap(STRARRAYTYPE& s, WindowEdges& edges, PageWindows& windows);

// Completes an extended key: after a 0 reads the scan code into ch; the
// right arrow sets gomove, the down arrow clears it. Ordinary keys pass.
void arrowmove(bool& gomove, char& ch);

// The usual key step: ch := UpCase(ReadKey); arrowmove(gomove, ch).
char KeyStep(bool& gomove);

// Key steps into ch until done() holds: ch := ReadKey (upper-cased when
// asked), then arrowmove with the movement flag.
template <typename Done>
void KeyWait(char& ch, bool& gomove, bool upcase, Done done) {
  do {
    ch = ReadKey();
    if (upcase) ch = UpCase(ch);
    arrowmove(gomove, ch);
  } while (!done());
}

}  // namespace qm
