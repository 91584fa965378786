// SPDX-License-Identifier: GPL-3.0-or-later
// Counter (see counter.h).
#include "doubleslit/counter.h"

#include <cmath>
#include <numbers>

#include "common/screen.h"
#include "common/texts.h"
#include "platform/crt.h"

namespace qm {

namespace {

using screen::d;

// Rounds before Row multiplies, which keeps the counter rows equally far apart.
int R(double v) { return Round(my() * v); }

// Top of counter row j.
int Row(int j) { return j * R(27); }

}  // namespace

void CounterTick() {
  Sound(kTickHz);
  // The tone lasts until NoSound, so this blocking wait sets its length.
  Delay(kTickMs);
  NoSound();
}

// Keeps the placing values that CountPoint and Movethecounter read, so it must run before them.
// The flags and countk are not reset here.
void PhotonCounter::makecounter(int x1line, int laserlength, int speed0, int locphoty) {
  phcntst = x1line + laserlength + Round(mx() * 9);
  counterspeed0 = speed0;
  counterlocphoty = locphoty;
  const int x0 = phcntst + speed0, x1 = x0 + laserlength;
  const int top = locphoty - R(5), bottom = locphoty + R(5);
  // The box is saved and moved as an image: its lines must lie inside the
  // saved rectangle, whatever line width the title screen left.
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(x0, top, x1, top);
  Line(x0, bottom, x1, bottom);
  Line(x0, top, x0, bottom);
  Line(x1, top, x1, bottom);
  size = ImageSize(x0, top, x1, bottom);
  counterpnt = ImageBlock{};
  GetImage(x0, top, x1, bottom, counterpnt);
  OutTextXY(x0, locphoty + R(15), Said("label: the photon counter", " PHOTO "));
  OutTextXY(x0, locphoty + R(27), Said("label: the photon counter", "COUNTER"));
}

// The squared cosine peaks at every multiple of 30 and is zero midway, at 15 or 45; the squared
// sine fades the peaks out towards k = 0 and 120. The tallest, at k = 60, reaches 0.85 * speed0
// from the base line. Thirty indices span one counter row.
void PhotonCounter::CountPoint(int k, int& x, int& y) const {
  using std::numbers::pi;
  const int speed0 = counterspeed0;
  const double c = std::cos(k * pi / 30), s = std::sin(k * pi / 120);
  x = phcntst + 2 * speed0 + Round(speed0 * 0.17 * 5 * c * c * s * s);
  y = Round(my() * 27 * k / 30);
}

// Call with 1, 2, 3 and so on without gaps: each call erases the box at the row the previous one
// left.
void PhotonCounter::Movethecounter(int movenumber) {
  const int x0 = phcntst + counterspeed0;
  const int locphoty = counterlocphoty;
  const auto plot = [this](int kk) {
    int x = 0, y = 0;
    CountPoint(kk, x, y);
    PutPixel(x, y, WaveColour());
  };
  int kk = countk;
  const bool wasfirst = firstmove;
  if (firstmove) {
    secondmove = true;
    PutImage(x0, locphoty - R(5), counterpnt, XORPut);
    PutImage(x0, Row(movenumber - 1), counterpnt, XORPut);
    // The labels do not travel with the box; the same texts in black at the same places wipe them.
    SetColor(Black);
    OutTextXY(x0, locphoty + R(15), Said("label: the photon counter", " PHOTO "));
    OutTextXY(x0, locphoty + R(27), Said("label: the photon counter", "COUNTER"));
  }
  SetColor(WaveColour());
  if (!wasfirst) {
    if (secondmove) {
      // Move 2 draws two stretches, 0 to 30 here and 30 to 60 below; moves 3 and 4 add 30 each and
      // end at 120, and later moves shift only the box.
      for (kk = 0; kk <= 30; ++kk) {
        plot(kk);
        countk = kk;
      }
      kk = 30;
      secondmove = false;
    }
    if (movenumber < 5) {
      const int last = countk + 30;
      for (; kk <= last; ++kk) {
        plot(kk);
        countk = kk;
      }
    }
    // The first XOR stamp removes the old box, the second draws the new one: move 2 clears row 0
    // and fills row 1.
    PutImage(x0, Row(movenumber - 2), counterpnt, XORPut);
    PutImage(x0, Row(movenumber - 1), counterpnt, XORPut);
  }
  firstmove = false;
}

}  // namespace qm
