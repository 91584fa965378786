#include "doubleslit/apparatus.h"

#include <cmath>
#include <numbers>

#include "doubleslit/packet_walk.h"
#include "common/screen.h"
#include "common/page_writer.h"

namespace qm {

namespace makewavu {
void reset() {
  x1line = yloc1 = 0;
  XDIM1 = YDIM1 = xloc1 = 0;
  wind = final = false;
  goright = false;
  showcounter = false;
  sixit = ImageBlock{};
  speed1 = speed2 = speed3 = 0;
  speed4 = 0;
  colorit = 0;
  wavephoarray22 = wavetype6{};
  SIZE = 0;
  CH = ' ';
  first = interfere = firstbigwave = false;
  speedA = 80;
}
}  // namespace makewavu

namespace {

using screen::d;
using std::numbers::pi;


unsigned WaveColour() { return d == 1 ? 3u : 14u; }

// Half height of the photon packets: (GetMaxY * 15) / 199 / 2.
double PacketAmplitude() { return (GetMaxY() * 15) / 199.0 / 2.0; }

// Saves the packet rectangle right of the muzzle into `into` and erases it by
// stamping it back in XOR.
void SavePacket(int locphotx, int locphoty, ImageBlock& into) {
  const int r = Round((GetMaxY() * 15) / 199.0 / 2.0);
  const int x1 = locphotx + d, y1 = locphoty - r, x2 = locphotx + 80, y2 = locphoty + r;
  makewavu::SIZE = ImageSize(x1, y1, x2, y2);
  into = ImageBlock{};
  GetImage(x1, y1, x2, y2, into);
  PutImage(x1, y1, into, XORPut);
}

}  // namespace

void makewavearray(wavearraytype& wavearray, double& amplitude) {
  amplitude = my() * 3.75;
  int x = 0;
  do {
    x += d;
    wavearray.set(x, Round(std::sin((static_cast<double>(x) / d) * 4 * pi / 80) * amplitude));
  } while (x < 450);
}

void laser(int& wavelength, int& locphotx, int& locphoty, int& speed0, int& laserlength,
           int& x1line, int& gunx) {
  using namespace makewavu;
  wavelength = Wavelength();
  locphotx = x1line - wavelength;
  speed1 = locphotx - laserlength / 2 + wavelength + Round(mx() * 20);
  speed2 = Round(mx());
  speed3 = Round(my() * 80.5);
  speed4 = mx() * 0.85;
  speed0 = Round(GetMaxX() * 0.125);
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  colorit = WaveColour();
  locphoty = Round(my() * 57.5);
  laserlength = Round(mx() * 40);
  gunx = x1line - wavelength - laserlength;
  SetWriteMode(CopyPut);
  const int h = Round(my() * 5);
  Line(gunx, locphoty - h, locphotx, locphoty - h);
  Line(gunx, locphoty + h, locphotx, locphoty + h);
  Line(gunx, locphoty - h, gunx, locphoty + h);
  Line(gunx + laserlength, locphoty - h, gunx + laserlength, locphoty + h);
  OutTextXY(gunx - Round(mx() * 16), locphoty + Round(my() * 15), "LASER GUN");
}

void Drawholes(int& x1line, int& yloc1) {
  const int platex = x1line + Round(GetMaxX() * 0.27);
  SetWriteMode(CopyPut);
  Line(x1line, 0, x1line, yloc1);
  Line(platex, 0, platex, yloc1);
  SetWriteMode(XORPut);
  Line(x1line, Round(my() * 70), x1line, Round(my() * 65));
  Line(x1line, Round(my() * 50), x1line, Round(my() * 45));
  SetWriteMode(CopyPut);
}

void makephoton(int& /*wavelength*/, int& locphotx, int& locphoty, int& /*laserlength*/,
                wavetype5& wavephoarray, ImageBlock& gammap3) {
  using makewavu::colorit;
  wavephoarray.fill(0);
  int s = 0, x = 1;
  colorit = WaveColour();
  const double a = PacketAmplitude();
  const bool narrow = GetMaxX() == 319;
  do {
    const int p = narrow ? Round(x / 2.0) : x;
    PutPixel(locphotx + p, locphoty + s, static_cast<int>(colorit));
    ++x;
    s = Round(std::sin(x * pi / 20) * a * std::sin(x * pi / 80));
    wavephoarray.set(x, s);
  } while (x < 84);
  SavePacket(locphotx, locphoty, gammap3);
}

void makephoton2(int& wavelength, int& locphotx, int& locphoty, int& /*laserlength*/, int& x1line,
                 int& yloc1, wavetype6& wavephoarray2, bool& useit) {
  using namespace makewavu;
  if (useit) {
    PacketWalk(wavelength, locphotx, locphoty, x1line, yloc1);
    return;
  }
  wavephoarray2.fill(0);
  colorit = WaveColour();
  const double a = PacketAmplitude();
  const bool narrow = GetMaxX() == 319;
  int s = 0, x = 1;
  do {
    const int p = narrow ? Round(x / 6.0) : Round(x / 3.0);
    PutPixel(locphotx + p, locphoty + s, static_cast<int>(colorit));
    ++x;
    const double e = std::sin(x * pi / 240);
    s = e > 0.7 ? Round(0.7 * a * std::sin(x * pi / 20)) : Round(std::sin(x * pi / 20) * a * e);
    wavephoarray22.set(x, s);
  } while (x < 252);
  SavePacket(locphotx, locphoty, sixit);
}

}  // namespace qm
