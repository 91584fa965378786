// SPDX-License-Identifier: GPL-3.0-or-later
// The mystery with photons only. Pass 1: the short photon's halves meet in
// phase on the plate. Pass 2: they arrive out of phase; the long photon's walk
// follows and a counter is set up behind the plate. Pass 3: the long halves
// stop after the holes, the counter is pushed in front of the lower one and
// the upper one "collapses".
#include "doubleslit/mystery.h"

#include <string_view>

#include "doubleslit/apparatus.h"
#include "doubleslit/counter.h"
#include "doubleslit/two_hole_geometry.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/wave_pages.h"
#include "common/texts.h"

namespace qm {

namespace {

using screen::d;
using screen::maxx;
using screen::maxy;

int R(double v) { return Round(v); }

// The counter's steps up to the lower half, each a press of the up arrow.
constexpr int kCatchSteps = 7;

}  // namespace

Place U1(const PhotonPaths& p, int n) {
  return {p.speed1 + p.speed2 * n + d, p.speed3 - R(40 * maxy - 0.145 * maxy * n)};
}
Place L1(const PhotonPaths& p, int n) {
  return {p.speed1 + p.speed2 * n + d, p.speed3 - R(20 * maxy + 0.145 * maxy * n)};
}
Place U2(const PhotonPaths& p, int n) {
  return {R(p.speed1 + p.speed4 * n + d), p.speed3 - R(40 * maxy - 0.45 * maxy * n)};
}
Place U2r(const PhotonPaths& p, int n) {
  return {R(p.speed1 + p.speed4 * n + d), p.speed3 - R(50 * maxy - 0.45 * maxy * n)};
}
Place L2(const PhotonPaths& p, int n) {
  return {p.speed1 + p.speed2 * n + d, p.speed3 - R(20 * maxy - 0.15 * maxy * n)};
}
Place U3(const PhotonPaths& p, int n) {
  return {R(p.speed1 + 1.25 * p.speed4 * n + d), p.speed3 - R(40 * maxy - 0.55 * maxy * n)};
}
Place U3r(const PhotonPaths& p, int n) {
  return {R(p.speed1 + 1.25 * p.speed4 * n + d), p.speed3 - R(50 * maxy - 0.55 * maxy * n)};
}

namespace {

void Put(const ImageBlock& image, Place at) { PutImage(at.x, at.y, image, XORPut); }

}  // namespace

// Pixel m of the photon shifted by k_ - 1 samples: the short one at a half
// (narrow screen) or one pixel per sample, the long one at a sixth or a third.
void MysteryDemo::DrawPhoton(int m) {
  const int locphotx = apparatus_.locphotx, locphoty = apparatus_.locphoty;
  const int index = m + d + 1 - k_;
  int p, s;
  if (fromphoton2_) {
    p = d == 1 ? R(m / 6.0) : R(m / 3.0);
    s = pictures_.wavephoarray22[index];
  } else {
    p = d == 1 ? R(m / 2.0) : m;
    s = pictures_.wavephoarray[index];  // beyond 84 the table reads 0
  }
  PutPixel(locphotx + d + p, locphoty + s, WaveColour());
}

// The photon at the muzzle (first in a pass), then its slide into the wall.
// False when the user quit at a page.
bool MysteryDemo::Emission() {
  const int step = fromphoton2_ ? 3 : 1;
  if (paths_.first) {
    const int last = fromphoton2_ ? 250 : 84;
    for (m_ = 1; m_ <= last; m_ += step) DrawPhoton(m_);
    m_ = 1;
    if (!paths_.interfere) {
      wavetext(windows_, 16);
      if (!WaitFor("RQ", true)) return false;
      wavetext(windows_, 165);
      if (!WaitFor("\rRQ")) return false;
    }
    FullScreen();
    paths_.first = false;
  }

  const int locphotx = apparatus_.locphotx, locphoty = apparatus_.locphoty;
  const int half = R((8 * GetMaxY()) / double{kRasterMaxY});
  const int wavespeed2 = locphoty - half, wavespeed3 = locphotx + 84,
            wavespeed4 = locphoty + half;
  const int end = fromphoton2_ ? 249 : 83;
  do {
    for (m_ = k_; m_ <= end; m_ += step) DrawPhoton(m_);
    ++k_;
    m_ = k_;
    if (d == 2) Delay(10);
    SetViewPort(locphotx + d, wavespeed2, wavespeed3, wavespeed4, true);
    ClearViewPort();
    FullScreen();
    Line(apparatus_.x1line, wavespeed2, apparatus_.x1line, wavespeed4);
  } while (k_ < 84);
  return true;
}

MysteryDemo::Step MysteryDemo::OneStep() {
  if (paths_.firstbigwave) {
    if (!Emission()) return Step::Quit;
    if (fromphoton2_) nn_ = n_;
  }
  paths_.firstbigwave = false;

  const ImageBlock& image = fromphoton2_ ? pictures_.sixit : gammap3_;
  Place upper, lower;
  if (!paths_.interfere) {
    upper = U1(paths_, n_), lower = L1(paths_, n_);
  } else if (!fromphoton2_) {
    upper = U2(paths_, n_), lower = L2(paths_, n_);
  } else {
    upper = U1(paths_, nn_), lower = L1(paths_, nn_);
  }
  Put(image, upper);
  Put(image, lower);

  if (n_ % 15 == 0) {
    paths_.goright = false;
    if (!paths_.interfere)
      Wait(paths_.goright, false, [this] { return paths_.goright; });
    else
      Wait(paths_.goright, false, [this] { return paths_.goright || ch_ == 'H'; });
    if (catchphoton_) {
      Catch();
      return Step::Caught;
    }
  }
  if (d == 2) Delay(10);
  // The long halves are not erased: each step toggles them, so they flicker.
  if (!fromphoton2_) {
    Put(image, upper);
    Put(image, lower);
  }
  return Step::On;
}

// The halves met in phase: one count would occur here.
bool MysteryDemo::EndOfPass1() {
  wavetext(windows_, 17);
  Put(gammap3_, U1(paths_, 62));
  Put(gammap3_, L1(paths_, 62));
  if (!WaitFresh("\rQ")) return false;
  Put(gammap3_, U1(paths_, 62));
  Put(gammap3_, L1(paths_, 62));
  return true;
}

// The halves arrive out of phase and do not cancel; the upper one is raised
// to show the part that would, and labelled.
bool MysteryDemo::EndOfPass2() {
  Put(gammap3_, U2(paths_, 62));
  Put(gammap3_, L2(paths_, 62));
  wavetext(windows_, 18);
  if (!WaitFor("Q\r")) return false;
  wavetext(windows_, 19);
  if (!WaitFor("HQ")) return false;
  Put(gammap3_, U2(paths_, 62));
  Put(gammap3_, U2r(paths_, 62));

  const double x0 = paths_.speed1 + paths_.speed4 * 62 + d;
  Line(R(x0 + 25 * d), R(100 * maxy), R(x0 + 25 * d), R(80 * maxy));
  OutTextXY(R(x0 + 21 * d), R(78 * maxy), "^");
  OutTextXY(R(x0 - 35 * d), R(100 * maxy), Said("label: the mystery", "cancels"));
  OutTextXY(R(x0 - 35 * d), R(110 * maxy), Said("label: the mystery", "  here "));
  OutTextXY(R(x0 - 35 * d), R(120 * maxy), Said("label: the mystery", "  only "));

  wavetext(windows_, 20);
  if (!WaitFor("\rQ")) return false;
  wavetext(windows_, 21);
  if (!WaitKeys("\rQ")) return false;
  wavetext(windows_, 22);
  if (!WaitFor("Q", true)) return false;
  if (!LongPhoton()) return false;
  PrepareCounter();
  return true;
}

// The long photon's walk, its halves out of phase with their label, raised.
bool MysteryDemo::LongPhoton() {
  makephoton2(apparatus_, windows_, paths_, pictures_, true);
  if (paths_.CH == 'Q') return false;  // quit at page 36 or 37

  SetColor(Yellow);
  fromphoton2_ = true;
  n_ = 45;
  SetColor(White);
  Put(pictures_.sixit, U3(paths_, 45));
  SetColor(Yellow);
  Put(pictures_.sixit, L2(paths_, 45));

  SetWriteMode(XORPut);
  const double x0 = paths_.speed1 + paths_.speed4 * 45 + d;
  const int side = d == 1 ? White : Yellow;
  Line(R(x0 + 29 * d), R(100 * maxy), R(x0 + 29 * d), R(80 * maxy));
  SetColor(Yellow);
  OutTextXY(R(x0 + 25 * d), R(80 * maxy), "^");
  SetColor(side);
  OutTextXY(R(x0 - 35 * d), R(120 * maxy), Said("label: the mystery", " out of  "));
  SetColor(Yellow);
  OutTextXY(R(x0 - 35 * d), R(130 * maxy), Said("label: the mystery", "  phase    "));
  SetColor(side);
  OutTextXY(R(x0 - 43 * d), R(110 * maxy), Said("label: the mystery", "  photon"));

  wavetext(windows_, 225);
  if (!WaitKeys("\rQ")) return false;
  wavetext(windows_, 226);
  SetColor(White);
  Put(pictures_.sixit, U3(paths_, 45));
  Put(pictures_.sixit, U3r(paths_, 45));
  if (!WaitFor("HQ")) return false;
  wavetext(windows_, 23);
  catchphoton_ = true;
  return WaitFor("HQ");
}

// Clears right of the wall, draws the plate and the counter (still in XOR
// mode) and saves the counter's image.
void MysteryDemo::PrepareCounter() {
  const int gap = 10 * (GetMaxX() / kRasterMaxX);
  SetViewPort(apparatus_.x1line + gap, 0, GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  FullScreen();
  const int platex = TwoHoleGeometryAt(apparatus_.x1line).plate_x;
  Line(platex, 0, platex, windows_.yloc1);

  const int laserlength = apparatus_.laserlength, locphoty = apparatus_.locphoty;
  phcntst_ = apparatus_.x1line + 2 * laserlength + gap;
  yc1_ = locphoty + R(20 * maxy);
  yc2_ = locphoty + R(30 * maxy);
  xc2_ = phcntst_ + laserlength;
  // In the thick style the walk left, the lines would reach a pixel beyond
  // the saved rectangle, and that outline would stay behind when the counter
  // moves; the box is drawn thin so that its image covers all of it.
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(phcntst_, yc1_, xc2_, yc1_);
  Line(phcntst_, yc2_, xc2_, yc2_);
  Line(phcntst_, yc1_, phcntst_, yc2_);
  Line(xc2_, yc1_, xc2_, yc2_);
  SetLineStyle(SolidLn, 0, ThickWidth);
  GetImage(phcntst_, yc1_, xc2_, yc2_, pointcount_);
  FullScreen();
}

// The counter pushed up in front of the lower half, then the collapse pages.
void MysteryDemo::Catch() {
  int countx = 0, county = 0;
  PutImage(phcntst_, yc1_, pointcount_, XORPut);
  PutImage(phcntst_ + countx, yc1_ + county, pointcount_, XORPut);
  // The same number of steps on every display, each scaled to it, so the
  // counter ends in front of the lower half on 350 lines too.
  const int dy = R(1.67 * maxy);
  for (int step = 0; step < kCatchSteps; ++step) {
    PutImage(phcntst_ + countx, yc1_ + county, pointcount_, XORPut);
    countx -= 7 * d;
    county -= dy;
    PutImage(phcntst_ + countx, yc1_ + county, pointcount_, XORPut);
    Wait(paths_.goright, false, [this] { return ch_ == 'H'; });
  }

  wavetext(windows_, 24);
  if (!WaitFresh("\rQ")) return;
  wavetext(windows_, 25);
  if (!WaitFresh("HQ")) return;
  // The halves blink until a key is waiting; the key answers the next page.
  bool shown = true;  // both halves, as the pass left them
  do {
    Put(pictures_.sixit, U1(paths_, nn_));
    SetColor(White);
    Put(pictures_.sixit, L1(paths_, nn_));
    shown = !shown;
  } while (!KeyPressed());
  // The counter clicks: whatever the number of rounds, the lower half stays
  // in front of it and the upper half is gone, for the pages that follow.
  if (shown)
    Put(pictures_.sixit, U1(paths_, nn_));
  else
    Put(pictures_.sixit, L1(paths_, nn_));
  CounterTick();
  wavetext(windows_, 26);
  if (!WaitFresh("\rQ")) return;
  wavetext(windows_, 27);
  if (!WaitFresh("HRQ")) return;
  wavetext(windows_, 28);
  if (!WaitFresh("\rRQ")) return;
  wavetext(windows_, 251);
  if (!WaitFresh("\r Q")) return;

  SetViewPort(windows_.shell.XDIM1, windows_.shell.YDIM1, windows_.shell.xloc1, windows_.yloc1, true);
  ClearViewPort();
  FullScreen();
  ClearViewPort();
}

// A key typed ahead ended a pass: only Enter or Space leave.
void MysteryDemo::FinalWait() {
  bool godown = false;
  ch_ = ' ';
  Wait(godown, true, [this] { return ch_ == '\r' || ch_ == ' '; });
}

void MysteryDemo::Go() {
  fromphoton2_ = false;
  paths_.speedA = 80;
  catchphoton_ = false;
  paths_.interfere = false;

  wavetext(windows_, 14);
  Drawholes(apparatus_.x1line, windows_.yloc1);
  laser(paths_, apparatus_);
  if (!WaitFor("\rQ")) return;
  FullScreen();
  wavetext(windows_, 15);
  if (!WaitFor("Q", true)) return;

  // The paths start at the wall (speed1 equals x1line on every screen).
  m_ = 0, n_ = 0, k_ = 1;
  paths_.first = true;
  StartPaths(paths_, apparatus_);
  paths_.firstbigwave = true;
  paths_.interfere = false;
  SetWriteMode(CopyPut);
  SetLineStyle(SolidLn, 0, NormWidth);

  for (;;) {
    if (!paths_.firstbigwave) {
      paths_.interfere = true;
      paths_.firstbigwave = true;
    }
    k_ = 1, n_ = 1, m_ = 1;
    SetWriteMode(CopyPut);
    while (n_ < 62) {
      const Step s = OneStep();
      if (s != Step::On) return;
      FullScreen();
      ++n_;
    }
    if (!paths_.interfere) {
      if (!EndOfPass1()) return;
    } else if (!EndOfPass2()) {
      return;
    }
    k_ = 1;
    FullScreen();
    paths_.interfere = true;
    if (fromphoton2_) {
      paths_.first = true;
      paths_.firstbigwave = true;
    }
    if (KeyPressed()) {
      FinalWait();
      return;
    }
  }
}

Outcome MysteryDemo::Mystery() {
  Go();
  return ch_ == 'Q' ? Outcome::Quit : Outcome::Done;
}

}  // namespace qm
