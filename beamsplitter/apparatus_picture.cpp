// SPDX-License-Identifier: GPL-3.0-or-later
// Apparatus picture, the module images (see apparatus_picture.h).
#include "beamsplitter/apparatus_picture.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "beamsplitter/mirror_stage.h"
#include "common/screen.h"
#include "common/texts.h"

namespace qm {

void makephoton3(int& locphotx, int& locphoty, PhotonPictures& pictures) {
  wavetype6a& wavephoarray2a = pictures.wavephoarray2a;
  const int d = DisplayClass();
  const int colorit = WaveColour();
  const double maxx = mx640(), maxy = my480();
  const double A = Round(17.5 * maxy);
  const int W = Round(2 * A);
  const double pi = std::acos(-1.0);
  int v = 0;
  for (int j = 0; j <= 251; ++j) {
    // Upright, 3.3 samples a pixel row; drawn only on the 640-wide screens.
    if (maxx == 1) PutPixel(locphotx + v, locphoty + Round(j / 3.3), colorit);
    const double e = std::sin((j + 1) * pi / 240), s = std::sin((j + 1) * pi / 20);
    v = e > 0.7 ? Round(0.9 * A * s) : Round(s * A * e);
    wavephoarray2a.set(j + 1, v);
  }
  const int x1 = locphotx - W, y1 = locphoty + d, x2 = locphotx + W, y2 = locphoty + Round(84 * maxy);
  pictures.SIZE = ImageSize(x1, y1, x2, y2);
  GetImage(x1, y1, x2, y2, pictures.sixit2);
  PutImage(x1, y1, pictures.sixit2, XORPut);
}

void image(Apparatus& apparatus, PhotonPictures& pictures) {
  int& wavelength = apparatus.wavelength;
  int& laserlength = apparatus.laserlength;
  int& locphotx = apparatus.locphotx;
  int& locphoty = apparatus.locphoty;
  const mirror::Scale sc = mirror::Scale::Now();
  auto X = [&](double x) { return sc.rx(x); };
  auto Y = [&](double y) { return sc.ry(y); };

  wavelength = Wavelength();
  laserlength = Round(mx() * 40);
  locphotx = apparatus.x1line;
  locphoty = Round(my() * 57.5);

  SetColor(Yellow);
  FullScreen();
  ClearViewPort();
  makelongphoton(locphotx, locphoty, pictures);
  makephoton3(locphotx, locphoty, pictures);
  FullScreen();
  ClearViewPort();
  // A demonstration before may have left thick lines.
  SetLineStyle(SolidLn, 0, NormWidth);

  // Half-silvered mirror, the incoming photon's arrow and the labels.
  Line(X(534), Y(102), X(624), Y(32));
  Line(X(582), 67, X(609), 67);
  Line(X(587), 67, X(592), 65);
  Line(X(587), 67, X(592), 69);
  SetTextStyle(SmallFont, VertDir, 5);
  OutTextXY(X(620), 40, Said("label: the half-silvered mirror apparatus", "INCOMING PHOTON"));
  SetTextStyle(SmallFont, HorizDir, 4);
  OutTextXY(X(415), 115, Said("label: the half-silvered mirror apparatus", "REFLECTED LIGHT WAVE"));
  OutTextXY(X(460), 35, Said("label: the half-silvered mirror apparatus", "DIRECT LIGHT WAVE"));
  Line(X(609), 20, X(609), 40);
  Line(X(609), 40, X(606), 35);
  Line(X(609), 40, X(612), 35);
  // At 520 the label would run past the right edge: it ends there instead.
  const std::string_view kMirrorLabel =
      Said("label: the half-silvered mirror apparatus", "HALF-SILVERED MIRROR");
  OutTextXY(std::min(X(520), GetMaxX() - TextWidth(kMirrorLabel)), 5, kMirrorLabel);

  // Each perfect mirror: a yellow bar of which one triangle is painted over
  // in blue by a fan of lines from one edge to the opposite corner.
  SetFillStyle(SolidFill, Yellow);
  Bar(X(285), Y(32), X(375), Y(102));
  SetColor(Blue);
  SetWriteMode(CopyPut);
  for (int x = X(285); x <= X(375); ++x) Line(x, Y(102), X(375), Y(32));
  SetColor(Yellow);
  OutTextXY(285, 5, Said("label: the half-silvered mirror apparatus", "PERFECT MIRROR"));

  SetColor(Yellow);
  SetFillStyle(SolidFill, Yellow);
  Bar(X(534), Y(271), X(624), Y(344));
  SetColor(Blue);
  SetWriteMode(CopyPut);
  for (int x = X(624); x >= X(534); --x) Line(x, Y(271), X(534), Y(345));
  SetColor(Yellow);
  OutTextXY(X(534), 352, Said("label: the half-silvered mirror apparatus", "PERFECT MIRROR"));

  SetColor(Yellow);
  mirror::DrawPlate(mirror::PlateAngle(), sc);
  OutTextXY(X(285), 360, Said("label: the half-silvered mirror apparatus", "PHOTO PLATE"));
}

}  // namespace qm
