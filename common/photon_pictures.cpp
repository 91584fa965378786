// SPDX-License-Identifier: GPL-3.0-or-later
// Photon pictures (see photon_pictures.h).
#include "common/photon_pictures.h"

#include <cmath>
#include <numbers>

#include "common/screen.h"

namespace qm {

namespace {

using screen::d;
using std::numbers::pi;

// Half height of the photon packets: (GetMaxY * 15) / 199 / 2.
double PacketAmplitude() { return (GetMaxY() * 15) / double{kRasterMaxY} / 2.0; }

// Saves the packet rectangle right of the muzzle into `into` and erases it by
// stamping it back in XOR.
void SavePacket(int locphotx, int locphoty, ImageBlock& into, unsigned& size) {
  // Half the box height: 7.5 rounds to 8 at GetMaxY 199, and 479 gives 18.
  const int r = Round((GetMaxY() * 15) / double{kRasterMaxY} / 2.0);
  const int x1 = locphotx + d, y1 = locphoty - r, x2 = locphotx + 80, y2 = locphoty + r;
  size = ImageSize(x1, y1, x2, y2);
  into = ImageBlock{};
  GetImage(x1, y1, x2, y2, into);
  // A pixel XORed with itself is 0, so the image just saved clears its own box.
  PutImage(x1, y1, into, XORPut);
}

}  // namespace

void makephoton(int& locphotx, int& locphoty, PhotonPictures& pictures) {
  wavetype5& wavephoarray = pictures.wavephoarray;
  wavephoarray.fill(0);
  int s = 0, x = 1;
  const int colorit = WaveColour();
  const double a = PacketAmplitude();
  const bool narrow = GetMaxX() == kRasterMaxX;
  do {
    const int p = narrow ? Round(x / 2.0) : x;
    PutPixel(locphotx + p, locphoty + s, colorit);
    ++x;
    // Computed after ++x, so the next pass draws the sample stored at its own x, and the last pass
    // fills entry 84, the table's end. The first sine repeats every 40 samples; the second is the
    // envelope, back at zero at x = 80.
    s = Round(std::sin(x * pi / 20) * a * std::sin(x * pi / 80));
    wavephoarray.set(x, s);
  } while (x < 84);
  SavePacket(locphotx, locphoty, pictures.gammap3, pictures.SIZE);
}

void makelongphoton(int locphotx, int locphoty, PhotonPictures& pictures) {
  pictures.wavephoarray2.fill(0);
  const int colorit = WaveColour();
  const double a = PacketAmplitude();
  const bool narrow = GetMaxX() == kRasterMaxX;
  int s = 0, x = 1;
  do {
    // The 251 points drawn span 84 pixels, or 42 on the narrow screen, about the short photon's
    // length.
    const int p = narrow ? Round(x / 6.0) : Round(x / 3.0);
    PutPixel(locphotx + p, locphoty + s, colorit);
    ++x;
    const double e = std::sin(x * pi / 240);
    // The envelope is held at 0.7 from x = 60 to 180, which gives the long packet a level middle
    // between its rising and falling ends.
    s = e > 0.7 ? Round(0.7 * a * std::sin(x * pi / 20)) : Round(std::sin(x * pi / 20) * a * e);
    pictures.wavephoarray22.set(x, s);
  } while (x < 252);
  SavePacket(locphotx, locphoty, pictures.sixit, pictures.SIZE);
}

}  // namespace qm
