// SPDX-License-Identifier: GPL-3.0-or-later
// Software raster of palette indices: the pixel work behind platform/graph.h.
//
// All coordinates here are absolute screen pixels; the caller has already
// added the viewport origin. Every drawing call is limited to `clip`
// (inclusive) and returns the number of pixels it wrote, for the cost model.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graph.h"

namespace qm {

struct Rect {
  int x1 = 0, y1 = 0, x2 = -1, y2 = -1;  // inclusive; empty when x2 < x1 or y2 < y1
  bool contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

// How outlines are drawn: colour (already masked to the mode), write mode
// (CopyPut or XORPut), the 16-bit line pattern (bit 15 first) and thickness
// (NormWidth or ThickWidth).
struct Pen {
  std::uint8_t color = 0;
  int mode = CopyPut;
  std::uint16_t pattern = 0xFFFF;
  int thickness = NormWidth;
};

class Surface {
 public:
  void reset(int width, int height);  // all pixels 0
  int width() const { return w_; }
  int height() const { return h_; }
  Rect bounds() const { return {0, 0, w_ - 1, h_ - 1}; }
  const std::uint8_t* data() const { return px_.data(); }
  std::uint8_t get(int x, int y) const;  // 0 outside the surface

  long plot(int x, int y, std::uint8_t color, int mode, const Rect& clip);
  // Lines follow the period library: Bresenham, pattern bits consumed one per
  // pixel along the major axis, thick lines drawn as three parallel lines
  // offset across the minor axis.
  long line(int x1, int y1, int x2, int y2, const Pen& pen, const Rect& clip);
  long rectangle(int x1, int y1, int x2, int y2, const Pen& pen, const Rect& clip);
  long fill(int x1, int y1, int x2, int y2, std::uint8_t color, const Rect& clip);  // solid, copy
  // Ellipse outline with radii rx, ry (Circle passes the aspect-corrected ry);
  // always solid; thickness 3 draws three concentric outlines.
  long ellipse(int cx, int cy, int rx, int ry, const Pen& pen, const Rect& clip);

  // Image blocks: get copies the rectangle, clipped to the surface (pixels
  // outside read as 0); put writes it with a PutImage mode, limited to clip.
  ImageBlock get_image(int x1, int y1, int x2, int y2) const;
  long put_image(int x, int y, const ImageBlock& image, int mode, const Rect& clip);

 private:
  int w_ = 0, h_ = 0;
  std::vector<std::uint8_t> px_;
};

}  // namespace qm
