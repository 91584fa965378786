// SPDX-License-Identifier: GPL-3.0-or-later
// Scales rows of the screen into a 32-bit pixel buffer (a window surface),
// so that a frame that changed a few rows costs a few rows. Each output pixel
// covers part of the screen's pixels: where it straddles two of them (a scale
// that is not whole) it blends them by how much of each it covers, so edges
// stay sharp and evenly spaced. Pixels are packed with 8-bit channels in any
// byte order; a lookup table gives each palette index's packed value.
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
    cols_ = taps(sw, dw);
    rows_ = taps(sh, dh);
    whole_cols_ = std::all_of(cols_.begin(), cols_.end(), [](const Tap& t) { return t.w == 256; });
    factor_ = sw > 0 && dw % sw == 0 ? dw / sw : 0;
    cached_[0].src = cached_[1].src = -1;
    return true;
  }

  // The output rows [d0, d1) that show screen rows [y0, y1).
  void out_rows(int y0, int y1, int& d0, int& d1) const {
    if (y1 <= y0 || sh_ <= 0) {
      d0 = d1 = 0;
      return;
    }
    d0 = static_cast<int>(static_cast<long long>(y0) * dh_ / sh_);
    d1 = static_cast<int>((static_cast<long long>(y1) * dh_ + sh_ - 1) / sh_);
    d0 = std::clamp(d0, 0, dh_);
    d1 = std::clamp(d1, d0, dh_);
  }

  // Writes output rows [d0, d1) of f: row d at out + d * pitch (in pixels).
  void draw(const Frame& f, const std::array<std::uint32_t, 16>& lut, int d0, int d1, std::uint32_t* out,
            std::size_t pitch) {
    if (f.width != sw_ || f.height != sh_ || !f.pixels) return;
    cached_[0].src = cached_[1].src = -1;  // the frame may differ from the last call's
    for (int d = d0; d < d1; ++d) {
      const Tap& t = rows_[static_cast<std::size_t>(d)];
      std::uint32_t* o = out + static_cast<std::size_t>(d) * pitch;
      const std::uint32_t* a = row(f, lut, t.i, -1);
      if (t.w == 256) {
        std::copy(a, a + dw_, o);
        continue;
      }
      const std::uint32_t* b = row(f, lut, t.i + 1, t.i);
      for (int x = 0; x < dw_; ++x) o[x] = blend(a[x], b[x], t.w);
    }
  }

  // a * w/256 + b * (256 - w)/256, channel by channel.
  static std::uint32_t blend(std::uint32_t a, std::uint32_t b, unsigned w) {
    if (w >= 256) return a;
    const unsigned v = 256 - w;
    const std::uint32_t lo = (((a & 0x00FF00FFu) * w + (b & 0x00FF00FFu) * v) >> 8) & 0x00FF00FFu;
    const std::uint32_t hi = ((((a >> 8) & 0x00FF00FFu) * w + ((b >> 8) & 0x00FF00FFu) * v) >> 8) & 0x00FF00FFu;
    return lo | hi << 8;
  }

 private:
  // Output pixel d takes source pixel i with weight w (of 256) and the rest
  // from i + 1.
  struct Tap {
    int i;
    unsigned w;
  };

  static std::vector<Tap> taps(int n, int m) {
    std::vector<Tap> t(static_cast<std::size_t>(std::max(m, 0)));
    for (int d = 0; d < m; ++d) {
      if (n > m) {  // smaller than the screen: the nearest pixel
        t[static_cast<std::size_t>(d)] = {std::min(n - 1, static_cast<int>((2LL * d * n + n) / (2LL * m))), 256};
        continue;
      }
      // The output pixel spans [a, a + n) in units of 1/m source pixel.
      const long long a = static_cast<long long>(d) * n, boundary = (a / m + 1) * m;
      const int i = static_cast<int>(a / m);
      if (a + n <= boundary) {
        t[static_cast<std::size_t>(d)] = {i, 256};
      } else {
        t[static_cast<std::size_t>(d)] = {i, static_cast<unsigned>((boundary - a) * 256 / n)};
      }
    }
    return t;
  }

  // Screen row y scaled across, in one of two cached rows; the row `keep`
  // stays cached (it is in use).
  const std::uint32_t* row(const Frame& f, const std::array<std::uint32_t, 16>& lut, int y, int keep) {
    for (Cached& c : cached_)
      if (c.src == y) return c.px.data();
    // Rows go downwards: the one above is the one not needed again.
    Cached& c = cached_[0].src == keep ? cached_[1]
                : cached_[1].src == keep ? cached_[0]
                : cached_[0].src < cached_[1].src ? cached_[0] : cached_[1];
    c.src = y;
    c.px.resize(static_cast<std::size_t>(dw_));
    const std::uint8_t* src = f.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(sw_);
    std::uint32_t* o = c.px.data();
    if (factor_ == 1) {
      for (int x = 0; x < sw_; ++x) o[x] = lut[src[x] & 15];
      return o;
    }
    if (factor_ > 1) {  // a whole scale across: each pixel factor_ times
      for (int x = 0; x < sw_; ++x) {
        const std::uint32_t p = lut[src[x] & 15];
        for (int k = 0; k < factor_; ++k) *o++ = p;
      }
      return c.px.data();
    }
    for (int x = 0; x < dw_; ++x) {
      const Tap& t = cols_[static_cast<std::size_t>(x)];
      const std::uint32_t p = lut[src[t.i] & 15];
      c.px[static_cast<std::size_t>(x)] = whole_cols_ || t.w == 256 ? p : blend(p, lut[src[t.i + 1] & 15], t.w);
    }
    return c.px.data();
  }

  struct Cached {
    int src = -1;
    std::vector<std::uint32_t> px;
  };
  int sw_ = 0, sh_ = 0, dw_ = 0, dh_ = 0;
  std::vector<Tap> cols_, rows_;
  bool whole_cols_ = true;
  int factor_ = 0;  // dw_ / sw_ when that is whole
  std::array<Cached, 2> cached_;
};

}  // namespace qm
