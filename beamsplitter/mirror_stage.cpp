// SPDX-License-Identifier: GPL-3.0-or-later
// Mirror stage (see mirror_stage.h).
#include "beamsplitter/mirror_stage.h"

#include <cmath>
#include <string>

#include "platform/crt.h"
#include "common/screen.h"
#include "common/page_keys.h"
#include "common/texts.h"

namespace qm::mirror {

// Places text pages, the plate and the two wave packets by scaling 640 x 480 coordinates through a
// Scale, which has to be taken once graphics mode is open because it reads the screen size. The
// phases of WavePassage share one PassageCounters, and EraseRightTail depends on the kold and nold
// that TurnAtMirrors leaves there. Packets are XOR pictures, put once to show and again at the
// same point to remove, while the pixel waves are wiped with blue bars.
Scale Scale::Now() {
  Scale s;
  s.maxx = mx640();
  s.maxy = my480();
  s.maxxi = GetMaxX() / kWideRasterMaxX;
  s.maxyi = GetMaxY() / kWideRasterMaxY;
  return s;
}

int Scale::rx(double x) const { return Round(x * maxx); }
int Scale::ry(double y) const { return Round(y * maxy); }

void ShowPage(PageWindows& windows, STRARRAYTYPE& S, const Page& page, const Scale& sc) {
  const std::string blanks(static_cast<std::size_t>(page.fill), ' ');
  // Blanking the lines first keeps a short page from showing the end of the previous one.
  for (int m = 1; m <= 20; ++m) S[m] = blanks;
  int m = 1;
  for (std::string_view line : TranslatedPage(page.lines).value_or(page.lines)) S[m++] = line;

  WindowEdges& w = windows.demo;
  windows.wind = false;
  windows.final = false;
  if (page.window == TextWindow::Left) {
    w.XDIM1 = 10 * sc.maxxi;
    w.YDIM1 = 10 * sc.maxyi;
    w.xloc1 = 300 * sc.maxxi;
    windows.yloc1 = 250 * sc.maxyi;
  } else {
    w.XDIM1 = 10 * sc.maxxi;
    w.YDIM1 = 370 * sc.maxyi;
    w.xloc1 = kWideRasterMaxX * sc.maxxi;
    windows.yloc1 = 478 * sc.maxyi;
  }
  screenwrap(S, w, windows);
}

void Cleartext(const Scale& sc) {
  // ClearViewPort wipes just the current viewport, so each area is selected before its clear.
  SetViewPort(10 * sc.maxxi, 10 * sc.maxyi, 280 * sc.maxxi, 370 * sc.maxyi, true);
  ClearViewPort();
  SetViewPort(10 * sc.maxxi, 380 * sc.maxyi, 630 * sc.maxxi, 478 * sc.maxyi, true);
  ClearViewPort();
  FullScreen();
}

char ContinueWait(bool& goright, std::string_view extra) {
  // Cleared first, so an arrow left from an earlier wait cannot end this one.
  goright = false;
  char ch = 0;
  KeyWait(ch, goright, true,
          [&] { return goright || ch == 'R' || ch == 'Q' || extra.find(ch) != std::string_view::npos; });
  return ch;
}

char Stage::MenuChoice() {
  constexpr std::string_view kChoices = "12Q";
  DeclareKeys(kChoices);
  do {
    ch1_ = UpCase(ReadKey());
  } while (kChoices.find(ch1_) == std::string_view::npos);
  DeclareWaitKeys(WaitKeys{});
  return ch1_;
}

double PlateAngle() { return std::atan(0.8111111111); }

void DrawPlate(double a, const Scale& sc) {
  const int cx = sc.rx(330), cy = sc.ry(307.5);
  // Both halves end on the same rounded centre, so they always meet. With factors of 1 and
  // PlateAngle() they run from (299, 282) through (330, 308) to (361, 333).
  Line(Round((330 - 40 * std::cos(a)) * sc.maxx), Round((307.5 - 40 * std::sin(a)) * sc.maxy), cx,
       cy);
  Line(cx, cy, Round((330 + 40 * std::cos(a)) * sc.maxx),
       Round((307.5 + 40 * std::sin(a)) * sc.maxy));
}

// The scale and wavelength are copied; the shape, images, sample arrays and counters are held by
// reference and must outlive this object.
WavePassage::WavePassage(const PassageShape& shape, const Scale& sc, int wavelength,
                         const ImageBlock& sixit, const ImageBlock& sixit2,
                         const wavetype6& horizontal, const wavetype6& upright, PassageCounters& c)
    : shape_(shape),
      sc_(sc),
      wavelength_(wavelength),
      sixit_(sixit),
      sixit2_(sixit2),
      horizontal_(horizontal),
      upright_(upright),
      c_(c) {}

Point WavePassage::LeaveSixit(int n) const {
  return {579 * sc_.maxxi - Round(shape_.leave_x_factor * wavelength_) - n, GetMaxY() / 10};
}

// With a factor of 1 and a step of 4.0, y goes from 69 at n = 1 to 265 at n = 148.
Point WavePassage::LeaveSixit2(int n) const {
  return {542 * sc_.maxxi, Round(68 * sc_.maxy + shape_.leave_y_step * n / 3)};
}

bool WavePassage::LeaveMirror(const std::function<bool(int n)>& frame) {
  for (c_.n = 1; c_.n <= 150; c_.n += 3) {
    // Computed once per frame, so the second XOR hits exactly the pixels of the first. A full run
    // leaves c_.n at 151, a stopped one at the frame that stopped it.
    const Point a = LeaveSixit(c_.n), b = LeaveSixit2(c_.n);
    PutImage(a.x, a.y, sixit_, XORPut);
    PutImage(b.x, b.y, sixit2_, XORPut);
    const bool go_on = !frame || frame(c_.n);
    PutImage(a.x, a.y, sixit_, XORPut);
    PutImage(b.x, b.y, sixit2_, XORPut);
    if (!go_on) return false;
  }
  return true;
}

void WavePassage::TurnAtMirrors(const std::function<void()>& after_bar3) {
  const int xi = sc_.maxxi, yi = sc_.maxyi;
  int& n = c_.n;
  int& k = c_.k;
  SetColor(Yellow);
  // Each sample loop draws at least its first sample, whatever its limit.
  // The frames are paced by Delay(10) and by the cost of the pixels drawn;
  // the right wave needs no idle loop of its own.
  for (k = 1; k < 252; k += 6) {
    n = 1;
    do {  // upper horizontal wave, its tail moving left to the top-left mirror
      // Three samples share a pixel column. The loop ends at n + k = 230, so the far end stays at
      // 437 - 76 = 361 while the tail closes in on it.
      PutPixel(437 * xi - (k + n) / 3, 63 * yi + horizontal_[n], Yellow);
      ++n;
    } while (n <= 230 - k);
    SetFillStyle(SolidFill, Blue);
    n = 1;
    do {  // right vertical wave, its tail moving down to the bottom-right mirror
      PutPixel(578 * xi + upright_[n], 225 * yi + (n + k) / 3, Yellow);
      ++n;
    } while (n <= 200 - k);
    // Saved here because n is reused below; nold is one past the last sample drawn.
    c_.kold = k;
    c_.nold = n;
    n = 1;
    do {  // left vertical wave, growing down from the top-left mirror
      // At n = k the y is always 252 / 3 - 6 = 78, so the top stays put and the wave lengthens
      // downwards as k grows.
      PutPixel(337 * xi + shape_.left_wave_sign * upright_[n], (252 - n + k) / 3 - 6 * yi, Yellow);
      ++n;
    } while (n <= k);
    n = 1;
    do {  // lower horizontal wave, growing left from the bottom-right mirror
      PutPixel(560 * xi + (n - k) / 3, 305 * yi + Round(0.9 * horizontal_[n]), Yellow);
      ++n;
    } while (n <= k);
    Delay(10);
    Bar(355 * xi, 46 * yi, 450 * xi, 78 * yi);
    Bar(554 * xi, 190 * (GetMaxY() / 439), 594 * xi, 297 * yi);
    Bar(318 * xi, sc_.ry(75), 356 * xi, 179 * yi);
    if (after_bar3) after_bar3();
    Bar(shape_.bar4_left * xi, 285 * yi, 560, 320 * yi);
  }
}

void WavePassage::EraseRightTail() {
  // After the last frame k = 247 and n = 2, so tail is 83. At factor 1 the line covers y 298 to
  // 308, just below bar 2's edge at 297, where the last sample sits at 307.
  const int x = 578 * sc_.maxxi, tail = (c_.nold + c_.kold) / 3;
  SetColor(Blue);
  SetLineStyle(SolidLn, 0, ThickWidth);
  Line(x, 230 * sc_.maxyi + tail - 15, x, 225 * sc_.maxyi + tail);
  SetColor(Yellow);
}

Point WavePassage::PlateSixit2(int n) const {
  return {sc_.rx(303), Round(0.9 * n + shape_.plate_y_base * sc_.maxy)};
}

Point WavePassage::PlateSixit(int n) const {
  return {Round(480 * sc_.maxx - shape_.plate_x_step * n), sc_.ry(287)};
}

void WavePassage::PutPlatePackets(int n) const {
  const Point b = PlateSixit2(n), a = PlateSixit(n);
  PutImage(b.x, b.y, sixit2_, XORPut);
  PutImage(a.x, a.y, sixit_, XORPut);
}

void WavePassage::ToPlate(const std::function<bool(int n)>& stop, bool leave) {
  c_.n = 1;
  do {
    PutPlatePackets(c_.n);
    // The second put erases the first. stop then sees the advanced n, not yet drawn, so one frame
    // always runs and the first value tested is 4.
    PutPlatePackets(c_.n);
    c_.n += 3;
  } while (!stop(c_.n));
  if (leave) PutPlatePackets(c_.n);
}

}  // namespace qm::mirror
