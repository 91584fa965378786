// SPDX-License-Identifier: GPL-3.0-or-later
// Double-slit apparatus, the module MAKEWAVU (see apparatus.h).
#include "doubleslit/apparatus.h"

#include <cmath>
#include <numbers>

#include "doubleslit/packet_walk.h"
#include "doubleslit/two_hole_geometry.h"
#include "doubleslit/wave_pages.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/texts.h"

namespace qm {

namespace {

using screen::d;
using std::numbers::pi;

}  // namespace

// The sine repeats every 40 samples, so one wave is 40 * d pixels long and its first crest,
// Round(amplitude), lies at x = 10 * d. Entries are written from x = d up to 450 in steps of d;
// with d = 2 the odd ones are left as they were.
void makewavearray(wavearraytype& wavearray, double& amplitude) {
  amplitude = my() * 3.75;
  int x = 0;
  do {
    x += d;
    wavearray.set(x, Round(std::sin((static_cast<double>(x) / d) * 4 * pi / 80) * amplitude));
  } while (x < 450);
}

void StartPaths(PhotonPaths& paths, const Apparatus& a) {
  // With locphotx at x1line - wavelength the wave length cancels out: for mx() = 1 and a
  // laserlength of 40 this gives x1line - 20 + 20.
  paths.speed1 = a.locphotx - a.laserlength / 2 + a.wavelength + Round(mx() * 20);
  paths.speed2 = Round(mx());
  paths.speed3 = Round(my() * 80.5);
  paths.speed4 = mx() * 0.85;
}

void laser(PhotonPaths& paths, Apparatus& apparatus) {
  int& wavelength = apparatus.wavelength;
  int& locphotx = apparatus.locphotx;
  int& locphoty = apparatus.locphoty;
  int& laserlength = apparatus.laserlength;
  int& gunx = apparatus.gunx;
  const int x1line = apparatus.x1line;
  wavelength = Wavelength();
  locphotx = x1line - wavelength;
  // Needs the wavelength and locphotx just set. A caller that wants the length found below calls
  // StartPaths again after laser, as the mystery does.
  StartPaths(paths, apparatus);  // with the gun length of the last call
  apparatus.speed0 = TwoHoleGeometryAt(x1line).counter_offset;
  FullScreen();
  locphoty = Round(my() * 57.5);
  laserlength = Round(mx() * 40);
  // Places the gun's right end, gunx + laserlength, exactly on locphotx.
  gunx = x1line - wavelength - laserlength;
  SetWriteMode(CopyPut);
  const int h = Round(my() * 5);
  Line(gunx, locphoty - h, locphotx, locphoty - h);
  Line(gunx, locphoty + h, locphotx, locphoty + h);
  Line(gunx, locphoty - h, gunx, locphoty + h);
  Line(gunx + laserlength, locphoty - h, gunx + laserlength, locphoty + h);
  // Below the gun, unless the page window starts there (the 350-line
  // screen): then above it.
  int labely = locphoty + Round(my() * 15);
  if (labely + TextHeight(Said("label: the laser", "LASER GUN")) >= WavePageTop() - d)
    labely = locphoty - h - Round(my() * 3) - TextHeight(Said("label: the laser", "LASER GUN"));
  OutTextXY(gunx - Round(mx() * 16), labely, Said("label: the laser", "LASER GUN"));
}

void Drawholes(int x1line, int yloc1) {
  const TwoHoleGeometry g = TwoHoleGeometryAt(x1line);
  // The mystery can leave XOR mode on, in which a line drawn over itself vanishes.
  SetWriteMode(CopyPut);
  Line(g.wall_x, 0, g.wall_x, yloc1);
  Line(g.plate_x, 0, g.plate_x, yloc1);
  // Cut last, since lines drawn afterwards would close the holes again.
  CutHoles(g);
}

void makephoton2(Apparatus& apparatus, PageWindows& windows, PhotonPaths& paths, PhotonPictures& pictures,
                 bool useit) {
  // The walk reads wavephoarray22 and sixit, so a call with useit false must come first.
  if (useit) {
    PacketWalk(apparatus, windows, paths, pictures);
  } else {
    makelongphoton(apparatus.locphotx, apparatus.locphoty, pictures);
  }
}

}  // namespace qm
