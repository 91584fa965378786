// SPDX-License-Identifier: GPL-3.0-or-later
// Scales rows of the screen into a 32-bit pixel buffer (a window surface),
// so that a frame that changed a few rows costs a few rows. Each output pixel
// shows the screen pixel under its centre: at a scale s each screen pixel
// becomes floor(s) or ceil(s) output pixels, never blended, so edges stay
// sharp. Pixels are packed with 8-bit channels in any byte order; a lookup
// table gives each palette index's packed value.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend.h"

namespace qm {

class FrameScaler {
 public:
  // A screen of sw x sh onto an output of dw x dh. True when this changed
  // the layout (every output row must be drawn again).
  bool layout(int sw, int sh, int dw, int dh) {
    if (sw == sw_ && sh == sh_ && dw == dw_ && dh == dh_) return false;
    sw_ = sw;
    sh_ = sh;
    dw_ = dw;
    dh_ = dh;
    cols_ = nearest(sw, dw);
    rows_ = nearest(sh, dh);
    factor_ = sw > 0 && dw % sw == 0 ? dw / sw : 0;
    cached_.src = -1;
    return true;
  }

  // The output rows [d0, d1) that show screen rows [y0, y1).
  void out_rows(int y0, int y1, int& d0, int& d1) const {
    if (y1 <= y0 || sh_ <= 0) {
      d0 = d1 = 0;
      return;
    }
    d0 = std::clamp(first_showing(y0, sh_, dh_), 0, dh_);
    d1 = first_showing(y1, sh_, dh_);
    d1 = std::clamp(d1, d0, dh_);
  }

  // Writes output rows [d0, d1) of f: row d at out + d * pitch (in pixels).
  void draw(const Frame& f, const std::array<std::uint32_t, 16>& lut, int d0, int d1, std::uint32_t* out,
            std::size_t pitch) {
    if (f.width != sw_ || f.height != sh_ || !f.pixels) return;
    cached_.src = -1;  // the frame may differ from the last call's
    for (int d = d0; d < d1; ++d) {
      const std::uint32_t* a = row(f, lut, rows_[static_cast<std::size_t>(d)]);
      std::copy(a, a + dw_, out + static_cast<std::size_t>(d) * pitch);
    }
  }

  // The screen pixel (of n) that output pixel d (of m) shows: the one under
  // its centre.
  static int source_of(int d, int n, int m) {
    return static_cast<int>((2LL * d + 1) * n / (2LL * m));
  }

 private:
  static std::vector<int> nearest(int n, int m) {
    std::vector<int> t(static_cast<std::size_t>(std::max(m, 0)));
    for (int d = 0; d < m; ++d) t[static_cast<std::size_t>(d)] = source_of(d, n, m);
    return t;
  }

  // The first output pixel (of m) that shows screen pixel y or one after it.
  static int first_showing(int y, int n, int m) {
    // source_of(d) >= y  <=>  (2d + 1) n >= 2 y m
    const long long num = 2LL * y * m - n;
    return num <= 0 ? 0 : static_cast<int>((num + 2LL * n - 1) / (2LL * n));
  }

  // Screen row y scaled across, cached: rows that repeat are scaled once.
  const std::uint32_t* row(const Frame& f, const std::array<std::uint32_t, 16>& lut, int y) {
    Cached& c = cached_;
    if (c.src == y) return c.px.data();
    c.src = y;
    c.px.resize(static_cast<std::size_t>(dw_));
    const std::uint8_t* src = f.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(sw_);
    std::uint32_t* o = c.px.data();
    if (factor_ >= 1) {  // a whole scale across: each pixel factor_ times
      for (int x = 0; x < sw_; ++x) {
        const std::uint32_t p = lut[src[x] & 15];
        for (int k = 0; k < factor_; ++k) *o++ = p;
      }
      return c.px.data();
    }
    for (int x = 0; x < dw_; ++x) o[x] = lut[src[cols_[static_cast<std::size_t>(x)]] & 15];
    return c.px.data();
  }

  struct Cached {
    int src = -1;
    std::vector<std::uint32_t> px;
  };
  int sw_ = 0, sh_ = 0, dw_ = 0, dh_ = 0;
  std::vector<int> cols_, rows_;  // the screen column and row each output pixel shows
  int factor_ = 0;                // dw_ / sw_ when that is whole
  Cached cached_;
};

}  // namespace qm
