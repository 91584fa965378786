// SPDX-License-Identifier: GPL-3.0-or-later
// Plate: the plate turn with its bands, and the photon-counter run (see plate.h).
#include <cmath>

#include "doubleslit/plate.h"
#include "doubleslit/waves.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/two_hole_geometry.h"
#include "doubleslit/wave_pages.h"

namespace qm {

namespace {

// The plate's outline after x turn steps: the moving edge d pixels further
// right per step, the fixed edge grown by one pixel at each end per step.
void Outline(int platex, int yloc1, int h, int x, int y) {
  const int X = platex + x * screen::d + 1;
  Line(X, 0, X, yloc1);
  Line(platex, h - y, platex, yloc1 - h + y);
  Line(platex, h - y, X, 0);
  Line(platex, yloc1 - h + y, X, yloc1);
}

// Round(30 * maxy * u^3) for the position u = 0.075 * j inside a band.
int Spread(int j) {
  const double u = 0.075 * j;
  return Round(30 * my() * std::exp(3 * std::log(u)));
}

}  // namespace

Outcome Photoplate(PageWindows& windows, int x1line, char ch1) {
  const int yloc1 = windows.yloc1;
  const int d = DisplayClass();
  const double maxy = my();
  const int platex = TwoHoleGeometryAt(x1line).plate_x;
  const int plate2x = platex;
  const int plateloy = yloc1;
  const int h = Round(10 * maxy);  // plate2hiy

  // Turn the edge-on plate into a rectangle; a waiting key stops it early.
  SetWriteMode(XORPut);
  int x = 0, y = 0;
  if (ch1 != '3') Line(platex, 0, platex, yloc1);
  Outline(platex, yloc1, h, x, y);
  do {
    Outline(platex, yloc1, h, x, y);
    ++x;
    ++y;
    Outline(platex, yloc1, h, x, y);
    Delay(50);
  } while (!(yloc1 - h + y >= yloc1) && !KeyPressed());

  // The bands: nine lines per band, crowding near the band's centre with the
  // cube of the position j, mirrored upwards for j = 2 to 8.
  SetWriteMode(CopyPut);
  const int S = Round(30 * maxy), R3 = Round(3 * maxy);
  const int right = platex + x * d;
  int k = 1, j = 1;
  y = 0;
  SetLineStyle(d == 2 ? DashedLn : SolidLn, 0, NormWidth);
  do {
    if (d == 2 && j >= 6) SetLineStyle(DottedLn, 0, NormWidth);
    Line(plate2x, y - R3, right, y - R3);
    if (j >= 2 && j <= 8) {
      const int ym = y - R3 - 2 * Spread(j);
      Line(plate2x, ym, right, ym);
    }
    y = k * S + Spread(j);
    if (++j == 10) {
      y = k * S;
      ++k;
      if (d == 2) {
        if (k == 2) SetLineStyle(SolidLn, 0, NormWidth);
        else if (k == 3) SetLineStyle(DashedLn, 0, NormWidth);
        else if (k == 4 || k == 5) SetLineStyle(DottedLn, 0, NormWidth);
      }
      j = 1;
    }
  } while (y < plateloy);

  SetLineStyle(SolidLn, 0, NormWidth);
  FullScreen();
  wavetext(windows, 6);
  bool goright = false;
  char ch = ' ';
  KeyWait(ch, goright, true, [&ch] { return ch == ' ' || ch == 'Q'; });
  return ch == 'Q' ? Outcome::Quit : Outcome::Done;
}

Outcome Photononly(Apparatus& apparatus, PageWindows& windows, PhotonPaths& paths) {
  ClearDevice();
  Drawholes(apparatus.x1line, windows.yloc1);
  FullScreen();
  return WaveDemo(apparatus, windows, paths, true).makewave();
}

}  // namespace qm
