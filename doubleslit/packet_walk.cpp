// The long photon's walk: the packet waits at the muzzle, slides into the
// wall, and its two halves walk from the holes to the plate.
#include "doubleslit/packet_walk.h"

#include "doubleslit/apparatus.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/wave_pages.h"

namespace qm {

namespace {

using screen::d;



// Screen x offset of packet sample m: the long packet drawn at a third of its
// length (a sixth on the narrow screen).
int P(int m) { return d == 1 ? Round(m / 6.0) : Round(m / 3.0); }

// Page `page`, then keys until the right arrow, R or Q. False on Q.
bool Page(int page) {
  using namespace makewavu;
  wavetext(page);
  goright = false;
  do {
    CH = KeyStep(goright);
  } while (!goright && CH != 'R' && CH != 'Q');
  return CH != 'Q';
}

// Top-left corners of the two halves at walk step n: the upper one falls 0.55
// units of the 320 x 200 raster a step, the lower one 0.15.
int X1(int n) { return Round(makewavu::speed1 + makewavu::speed4 * 1.25 * n + d); }
int Y1(int n) { return makewavu::speed3 - Round(my() * 40 - n * my() * 0.55); }
int X2(int n) { return n * makewavu::speed2 + makewavu::speed1 + d; }
int Y2(int n) { return makewavu::speed3 - Round(my() * 20 - n * my() * 0.15); }

void Halves(int n) {
  SetColor(15);
  PutImage(X1(n), Y1(n), makewavu::sixit, XORPut);
  SetColor(14);
  PutImage(X2(n), Y2(n), makewavu::sixit, XORPut);
}

}  // namespace

void PacketWalk(int& wavelength, int& locphotx, int& locphoty, int& x1line, int& yloc1) {
  using namespace makewavu;
  wavelength = Wavelength();
  locphotx = x1line - wavelength;
  locphoty = Round(my() * 57.5);
  speedA = 80;
  first = true;
  interfere = true;
  firstbigwave = true;
  SetWriteMode(CopyPut);
  colorit = d == 1 ? 3u : 14u;
  const int colour = static_cast<int>(colorit);

  // The packet at rest at the muzzle.
  for (int m = 1; m <= 250; ++m)
    PutPixel(locphotx + d + P(m), locphoty + wavephoarray22[m + d], colour);

  // The right-hand part of the screen, then the plate drawn thick.
  SetViewPort(GetMaxX() / 2, 0, Round(GetMaxX() * 7 / 8.0), Round(GetMaxY() * 0.9), true);
  ClearViewPort();
  FullScreen();
  SetLineStyle(SolidLn, 0, ThickWidth);
  const int platex = x1line + Round(GetMaxX() * 0.27);
  Line(platex, 0, platex, yloc1);

  if (!Page(36)) return;
  if (!Page(37)) return;
  FullScreen();
  first = false;

  // The slide into the wall: every third sample, the shape a third of a pixel
  // further right each frame, cut off at the box's right edge.
  const int h = Round((GetMaxY() * 8) / 199.0);
  for (int k = 1; k <= 251; ++k) {
    for (int m = k; m < 252; m += 3)
      PutPixel(locphotx + d + P(m), locphoty + wavephoarray22[m - k + d + 1], colour);
    if (d == 2) Delay(10);
    SetViewPort(locphotx + d, locphoty - h, locphotx + 84, locphoty + h, true);
    ClearViewPort();
    FullScreen();
    Line(x1line, locphoty - h, x1line, locphoty + h);
  }
  firstbigwave = false;

  // The walk: each step shows the halves between two XOR stamps; the last
  // step waits for the right or up arrow.
  for (int n = 1; n <= 45; ++n) {
    if (d == 2) Delay(10);
    Halves(n);
    if (n == 45) {
      goright = false;
      do {
        CH = ReadKey();
        arrowmove(goright, CH);
      } while (!goright && CH != 'H');
    }
    Halves(n);
  }
}

}  // namespace qm
