// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, `Initialize` and `ABORT` (see startup.h).
#include "shell/startup.h"

#include <cmath>
#include <string>

#include "platform/crt.h"
#include "platform/graph.h"
#include "common/page_writer.h"
#include "common/screen.h"

namespace qm {

// Brings up graphics and sets the coordinates that depend on the screen's scale. Drivers and fonts
// are registered before detection, and a refusal ends the run through ABORT with exit code 1. The
// mode is then entered and checked before the coordinates are computed.
void ABORT(std::string_view MSG) {
  WriteLn(std::string(MSG) + ": " + GraphErrorMsg(GraphResult()));
  Halt(1);
}

void Initialize(PageWindows& windows, Apparatus& apparatus) {
  int& xdim1 = windows.shell.XDIM1;
  int& ydim1 = windows.shell.YDIM1;
  int& xloc1 = windows.shell.xloc1;
  int& yloc1 = windows.yloc1;
  int& x1line = apparatus.x1line;
  int G_DRIVER = 0, G_MODE = 0, MODAL = 0;
  // Stays 0 unless a branch below enters a mode, which is how an undriven adapter is noticed even
  // when GraphResult reports no error.
  int d = 0;
  for (BuiltinDriver driver : {BuiltinDriver::CGA, BuiltinDriver::EGAVGA, BuiltinDriver::Herc,
                               BuiltinDriver::ATT, BuiltinDriver::PC3270}) {
    if (RegisterBGIdriver(driver) < 0) ABORT(ResourceName(driver));
  }
  for (BuiltinFont font :
       {BuiltinFont::Gothic, BuiltinFont::SansSerif, BuiltinFont::Small, BuiltinFont::Triplex}) {
    if (RegisterBGIfont(font) < 0) ABORT(ResourceName(font));
  }
  DetectGraph(G_DRIVER, G_MODE);
  if (G_DRIVER == CGA) {
    MODAL = 0;
    InitGraph(G_DRIVER, MODAL, "");
    SetColor(kCgaColour3);
    SetBkColor(Blue);
    d = 1;
  }
  if (G_DRIVER == EGA || G_DRIVER == VGA) {
    G_MODE = 2;
    InitGraph(G_DRIVER, G_MODE, "");
    SetColor(Yellow);
    SetBkColor(Blue);
    d = 2;
  }
  // Kept in a variable because reading GraphResult resets it, and the code is both tested and
  // printed.
  const int result = GraphResult();
  if (result != grOk) {
    WriteLn("GRAPHRESULT  " + std::to_string(result));
    ReadLn();
    Halt(1);
  }
  if (d == 0) {
    // An adapter this program does not drive: graphics was never entered.
    WriteLn("GRAPHRESULT  " + std::to_string(grInvalidDriver));
    Halt(1);
  }
  const double maxx = mx();
  xdim1 = 0;
  ydim1 = 0;
  yloc1 = 0;
  xloc1 = Round(160 * maxx);
  // Built from the already rounded xloc1: at a scale of 2, 320 - 10 gives 310.
  x1line = xloc1 - Round(5 * maxx);
  apparatus.locphotx = Round(88 * maxx);
  apparatus.locphoty = Round(340 * my());
}

}  // namespace qm
