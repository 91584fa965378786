// SPDX-License-Identifier: GPL-3.0-or-later
// Packet walk: the long photon waits at the muzzle, slides into the wall, and
// its two halves walk from the holes to the plate.
#include "doubleslit/packet_walk.h"

#include "platform/crt.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/two_hole_geometry.h"
#include "doubleslit/wave_pages.h"

namespace qm {

namespace {

using screen::d;

// Screen x offset of packet sample m: the long packet drawn at a third of its
// length (a sixth on the narrow screen).
int P(int m) { return d == 1 ? Round(m / 6.0) : Round(m / 3.0); }

// Page `page`, then keys until the right arrow, R, Q or (where the prompt
// names it) Enter. False on Q.
bool Page(PageWindows& windows, PhotonPaths& paths, int page, bool enter = false) {
  wavetext(windows, page);
  paths.goright = false;
  KeyWait(paths.CH, paths.goright, true, [&] {
    return paths.goright || paths.CH == 'R' || paths.CH == 'Q' || (enter && paths.CH == '\r');
  });
  return paths.CH != 'Q';
}

// Top-left corners of the two halves at walk step n: the upper one falls 0.55
// units of the 320 x 200 raster a step, the lower one 0.15.
int X1(const PhotonPaths& p, int n) { return Round(p.speed1 + p.speed4 * 1.25 * n + d); }
int Y1(const PhotonPaths& p, int n) { return p.speed3 - Round(my() * 40 - n * my() * 0.55); }
int X2(const PhotonPaths& p, int n) { return n * p.speed2 + p.speed1 + d; }
int Y2(const PhotonPaths& p, int n) { return p.speed3 - Round(my() * 20 - n * my() * 0.15); }

void Halves(const PhotonPaths& p, const ImageBlock& sixit, int n) {
  SetColor(White);
  PutImage(X1(p, n), Y1(p, n), sixit, XORPut);
  SetColor(Yellow);
  PutImage(X2(p, n), Y2(p, n), sixit, XORPut);
}

}  // namespace

void PacketWalk(Apparatus& apparatus, PageWindows& windows, PhotonPaths& paths,
                const PhotonPictures& pictures) {
  int& wavelength = apparatus.wavelength;
  int& locphotx = apparatus.locphotx;
  int& locphoty = apparatus.locphoty;
  const int x1line = apparatus.x1line, yloc1 = windows.yloc1;
  const wavetype6& wavephoarray22 = pictures.wavephoarray22;
  wavelength = Wavelength();
  locphotx = x1line - wavelength;
  locphoty = Round(my() * 57.5);
  paths.speedA = 80;
  paths.first = true;
  paths.interfere = true;
  paths.firstbigwave = true;
  SetWriteMode(CopyPut);
  const int colour = WaveColour();

  // The packet at rest at the muzzle.
  for (int m = 1; m <= 250; ++m)
    PutPixel(locphotx + d + P(m), locphoty + wavephoarray22[m + d], colour);

  // The right-hand part of the screen, then the plate drawn thick.
  SetViewPort(GetMaxX() / 2, 0, Round(GetMaxX() * 7 / 8.0), Round(GetMaxY() * 0.9), true);
  ClearViewPort();
  FullScreen();
  SetLineStyle(SolidLn, 0, ThickWidth);
  const int platex = TwoHoleGeometryAt(x1line).plate_x;
  Line(platex, 0, platex, yloc1);

  if (!Page(windows, paths, 36)) return;
  if (!Page(windows, paths, 37, true)) return;  // Enter, then the right arrow at the walk's end
  FullScreen();
  paths.first = false;

  // The slide into the wall: every third sample, the shape a third of a pixel
  // further right each frame, cut off at the box's right edge.
  const int h = Round((GetMaxY() * 8) / double{kRasterMaxY});
  for (int k = 1; k <= 251; ++k) {
    for (int m = k; m < 252; m += 3)
      PutPixel(locphotx + d + P(m), locphoty + wavephoarray22[m - k + d + 1], colour);
    if (d == 2) Delay(10);
    SetViewPort(locphotx + d, locphoty - h, locphotx + 84, locphoty + h, true);
    ClearViewPort();
    FullScreen();
    Line(x1line, locphoty - h, x1line, locphoty + h);
  }
  paths.firstbigwave = false;

  // The walk: each step shows the halves between two XOR stamps; the last
  // step waits for the right or up arrow.
  for (int n = 1; n <= 45; ++n) {
    if (d == 2) Delay(10);
    Halves(paths, pictures.sixit, n);
    if (n == 45) {
      paths.goright = false;
      KeyWait(paths.CH, paths.goright, false, [&] { return paths.goright || paths.CH == 'H'; });
    }
    Halves(paths, pictures.sixit, n);
  }
}

}  // namespace qm
