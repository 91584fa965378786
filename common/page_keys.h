// The page wrapper and key helper: the system's key protocol.
#pragma once

#include "common/page_writer.h"

namespace qm {

// Shows page s through graphwindwrite; the window's corners come back in
// xdim1 ... yloc1.
void screenwrap(STRARRAYTYPE& s, int& xdim1, int& ydim1, int& xloc1, int& yloc1, bool& wind,
                bool& final);

// Completes an extended key: after a 0 reads the scan code into ch; the
// right arrow sets gomove, the down arrow clears it. Ordinary keys pass.
void arrowmove(bool& gomove, char& ch);

// The usual key step: ch := UpCase(ReadKey); arrowmove(gomove, ch).
char KeyStep(bool& gomove);

}  // namespace qm
