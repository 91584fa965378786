// SPDX-License-Identifier: GPL-3.0-or-later
// Screen and scale: the display class and the scale factors from the
// coordinate rasters the drawing code is written for to the screen, read from
// the graphics mode the run is in; the full-screen viewport and Pascal's
// rounding.
#pragma once

namespace qm {

// Largest coordinates of the two rasters: 320 x 200 for the shell and the
// double-slit code, 640 x 480 for the mirror demonstration and the game.
inline constexpr int kRasterMaxX = 319, kRasterMaxY = 199;
inline constexpr int kWideRasterMaxX = 639, kWideRasterMaxY = 479;

// Pascal's Round: halves away from zero.
int Round(double v);

// The display class: 1 on the 320-wide CGA class, 2 on the 640-wide EGA/VGA
// class, 0 outside graphics mode.
int DisplayClass();
// GetMaxX / 319 and GetMaxY / 199: the 320 x 200 raster's scale factors.
double mx();
double my();
// GetMaxX / 639 and GetMaxY / 479: the 640 x 480 raster's round-scale factors.
double mx640();
double my480();

// The display class and scale factors under the names the code is written
// in (x = k * d, y = Round(k * maxy)); each reads the current screen.
namespace screen {
struct DisplayClassNow {
  operator int() const { return DisplayClass(); }  // NOLINT: read like a variable
};
struct ScaleX {
  operator double() const { return mx(); }  // NOLINT
};
struct ScaleY {
  operator double() const { return my(); }  // NOLINT
};
inline constexpr DisplayClassNow d{};
inline constexpr ScaleX maxx{};
inline constexpr ScaleY maxy{};
}  // namespace screen

// The wave length of the laser light on this screen: Round(mx * 88 / 2),
// 88 pixels on a 640-wide screen.
int Wavelength();

// Colours of the CGA class's four-colour palette, by number (0 is the
// background): the graphics library's colour names are the 16-colour ones.
inline constexpr int kCgaColour1 = 1, kCgaColour2 = 2, kCgaColour3 = 3;

// The colour of waves and photons: kCgaColour3 on the CGA class, Yellow otherwise.
int WaveColour();

// SetViewPort(0, 0, GetMaxX, GetMaxY, clip on).
void FullScreen();
// Clears the rectangle through a viewport and restores the full screen.
void ClearBox(int x1, int y1, int x2, int y2);

}  // namespace qm
