// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/raster.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace qm {

namespace {

__extension__ typedef __int128 Wide;

// Radii beyond a 16-bit Integer never come from the program; the limit keeps
// the ellipse arithmetic inside 64 bits.
constexpr int kMaxRadius = 0x7FFF;

Rect intersect(const Rect& a, const Rect& b) {
  return {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2), std::min(a.y2, b.y2)};
}

bool empty(const Rect& r) { return r.x2 < r.x1 || r.y2 < r.y1; }

bool pattern_bit(std::uint16_t pattern, long long step) {
  return (pattern & (0x8000u >> (step & 15))) != 0;
}

template <bool Xor>
inline void put(std::uint8_t& p, std::uint8_t color) {
  if constexpr (Xor) {
    p ^= color;
  } else {
    p = color;
  }
}

// Horizontal run xa..xb of row y (already inside the clip).
template <bool Xor>
inline void run(std::uint8_t* row, int xa, int xb, std::uint8_t color) {
  if constexpr (Xor) {
    for (int x = xa; x <= xb; ++x) row[x] ^= color;
  } else {
    std::memset(row + xa, color, static_cast<std::size_t>(xb - xa + 1));
  }
}

// Quarter outline of an ellipse (x >= 0, y >= 0), from (0, ry) to (rx, 0),
// each point once, by the midpoint algorithm. Ties go to the inner pixel.
template <class Emit>
void quadrant(long long rx, long long ry, Emit&& emit) {
  const long long a2 = rx * rx, b2 = ry * ry;
  long long x = 0, y = ry;
  // Region 1: |slope| < 1 at the next midpoint; step x, sometimes y.
  while (2 * b2 * (x + 1) < a2 * (2 * y - 1)) {
    emit(x, y);
    const long long f = 4 * b2 * (x + 1) * (x + 1) + a2 * (2 * y - 1) * (2 * y - 1) - 4 * a2 * b2;
    ++x;
    if (f >= 0) --y;
  }
  // Region 2: step y, sometimes x.
  while (y >= 0) {
    emit(x, y);
    const long long f = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    --y;
    if (f < 0) ++x;
  }
  // The tip of a flat ellipse: region 2 may stop short of (rx, 0).
  for (++x; x <= rx; ++x) emit(x, 0);
}

// The four mirror images of a quadrant point, each pixel once.
template <class Emit>
void mirror(long long x, long long y, Emit&& emit) {
  emit(x, y);
  if (x != 0) emit(-x, y);
  if (y != 0) emit(x, -y);
  if (x != 0 && y != 0) emit(-x, -y);
}

}  // namespace

void Surface::reset(int width, int height) {
  w_ = std::max(width, 0);
  h_ = std::max(height, 0);
  px_.assign(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_), 0);
}

std::uint8_t Surface::get(int x, int y) const {
  if (x < 0 || y < 0 || x >= w_ || y >= h_) return 0;
  return px_[static_cast<std::size_t>(y) * w_ + x];
}

long Surface::plot(int x, int y, std::uint8_t color, int mode, const Rect& clip) {
  if (!intersect(clip, bounds()).contains(x, y)) return 0;
  std::uint8_t& p = px_[static_cast<std::size_t>(y) * w_ + x];
  if (mode == XORPut) {
    p ^= color;
  } else {
    p = color;
  }
  return 1;
}

namespace {

// One pass over a Bresenham line in major/minor terms. `major` runs from u0
// to u0 + n inclusive; the minor coordinate starts at v0 and moves by sv,
// rounded to nearest (ties towards the far end). `half` is 0 or 1: pixels at
// minor offsets -half..+half are drawn. `stride_u`/`stride_v` are the memory
// steps of one unit along each axis.
struct LineWalk {
  long long u0, n, v0, du, dv;  // du = n >= dv >= 0
  int sv;
  long long umin, umax, vmin, vmax;  // clip in the same terms
  std::ptrdiff_t stride_u, stride_v;
};

template <bool Xor>
long walk(std::uint8_t* base, const LineWalk& L, std::uint16_t pattern, int half,
          std::uint8_t color) {
  const long long i0 = std::max(0LL, L.umin - L.u0);
  const long long i1 = std::min(L.n, L.umax - L.u0);
  if (i1 < i0) return 0;
  // Minor offset at step i is floor((2*i*dv + du) / (2*du)); r is the remainder.
  const long long two_du = 2 * std::max(L.du, 1LL), two_dv = 2 * L.dv;
  const Wide num = static_cast<Wide>(2) * i0 * L.dv + std::max(L.du, 1LL);
  long long off = static_cast<long long>(num / two_du);
  long long r = static_cast<long long>(num % two_du);
  long written = 0;
  const bool solid = pattern == 0xFFFF;
  for (long long i = i0; i <= i1; ++i) {
    if (solid || pattern_bit(pattern, i)) {
      const long long u = L.u0 + i;
      const long long v = L.v0 + L.sv * off;
      for (int k = -half; k <= half; ++k) {
        const long long vk = v + k;
        if (vk < L.vmin || vk > L.vmax) continue;
        put<Xor>(base[u * L.stride_u + vk * L.stride_v], color);
        ++written;
      }
    }
    r += two_dv;
    if (r >= two_du) {
      r -= two_du;
      ++off;
    }
  }
  return written;
}

}  // namespace

long Surface::line(int x1, int y1, int x2, int y2, const Pen& pen, const Rect& clip) {
  const Rect c = intersect(clip, bounds());
  if (empty(c)) return 0;
  const long long dx = std::llabs(static_cast<long long>(x2) - x1);
  const long long dy = std::llabs(static_cast<long long>(y2) - y1);
  const bool xmajor = dx >= dy;
  // Walk in increasing major coordinate, so both directions give one pixel set.
  if (xmajor ? x1 > x2 : y1 > y2) {
    std::swap(x1, x2);
    std::swap(y1, y2);
  }
  LineWalk L{};
  if (xmajor) {
    L = {x1, dx, y1, dx, dy, y2 >= y1 ? 1 : -1, c.x1, c.x2, c.y1, c.y2, 1, w_};
  } else {
    L = {y1, dy, x1, dy, dx, x2 >= x1 ? 1 : -1, c.y1, c.y2, c.x1, c.x2, w_, 1};
  }
  const int half = pen.thickness == ThickWidth ? 1 : 0;
  return pen.mode == XORPut ? walk<true>(px_.data(), L, pen.pattern, half, pen.color)
                            : walk<false>(px_.data(), L, pen.pattern, half, pen.color);
}

namespace {

// Row y, columns xa..xb of an outline, with pattern bits counted from origin;
// limited to clip c (already inside the surface).
template <bool Xor>
long span(std::uint8_t* row, int y, int xa, int xb, std::uint16_t pattern, int origin,
          std::uint8_t color, const Rect& c) {
  if (y < c.y1 || y > c.y2) return 0;
  xa = std::max(xa, c.x1);
  xb = std::min(xb, c.x2);
  if (xb < xa) return 0;
  if (pattern == 0xFFFF) {
    run<Xor>(row, xa, xb, color);
    return xb - xa + 1;
  }
  long written = 0;
  for (int x = xa; x <= xb; ++x) {
    if (pattern_bit(pattern, static_cast<long long>(x) - origin)) {
      put<Xor>(row[x], color);
      ++written;
    }
  }
  return written;
}

template <bool Xor>
long outline(std::uint8_t* px, int w, int x1, int y1, int x2, int y2, const Pen& pen, int t,
             const Rect& c) {
  // Row by row over the band, so that every pixel is written once even where
  // the sides meet or a small rectangle's sides overlap.
  long written = 0;
  const int ya = std::max(y1 - t, c.y1), yb = std::min(y2 + t, c.y2);
  for (int y = ya; y <= yb; ++y) {
    std::uint8_t* row = px + static_cast<std::ptrdiff_t>(y) * w;
    if (y <= y1 + t || y >= y2 - t) {
      written += span<Xor>(row, y, x1 - t, x2 + t, pen.pattern, x1, pen.color, c);
      continue;
    }
    if (!pattern_bit(pen.pattern, static_cast<long long>(y) - y1)) continue;
    if (x1 + t >= x2 - t - 1) {
      written += span<Xor>(row, y, x1 - t, x2 + t, 0xFFFF, 0, pen.color, c);
    } else {
      written += span<Xor>(row, y, x1 - t, x1 + t, 0xFFFF, 0, pen.color, c);
      written += span<Xor>(row, y, x2 - t, x2 + t, 0xFFFF, 0, pen.color, c);
    }
  }
  return written;
}

}  // namespace

long Surface::rectangle(int x1, int y1, int x2, int y2, const Pen& pen, const Rect& clip) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (x1 == x2 || y1 == y2) return line(x1, y1, x2, y2, pen, clip);
  const Rect c = intersect(clip, bounds());
  if (empty(c)) return 0;
  const int t = pen.thickness == ThickWidth ? 1 : 0;
  return pen.mode == XORPut ? outline<true>(px_.data(), w_, x1, y1, x2, y2, pen, t, c)
                            : outline<false>(px_.data(), w_, x1, y1, x2, y2, pen, t, c);
}

long Surface::fill(int x1, int y1, int x2, int y2, std::uint8_t color, const Rect& clip) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const Rect c = intersect(intersect(clip, bounds()), {x1, y1, x2, y2});
  if (empty(c)) return 0;
  for (int y = c.y1; y <= c.y2; ++y) {
    run<false>(px_.data() + static_cast<std::ptrdiff_t>(y) * w_, c.x1, c.x2, color);
  }
  return static_cast<long>(c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1);
}

long Surface::ellipse(int cx, int cy, int rx, int ry, const Pen& pen, const Rect& clip) {
  const Rect c = intersect(clip, bounds());
  if (empty(c)) return 0;
  rx = std::min(std::abs(rx), kMaxRadius);
  ry = std::min(std::abs(ry), kMaxRadius);
  const bool xor_mode = pen.mode == XORPut;
  long written = 0;
  auto write = [&](long long x, long long y) {
    const long long ax = cx + x, ay = cy + y;
    if (ax < c.x1 || ax > c.x2 || ay < c.y1 || ay > c.y2) return;
    std::uint8_t& p = px_[static_cast<std::size_t>(ay) * w_ + static_cast<std::size_t>(ax)];
    p = xor_mode ? static_cast<std::uint8_t>(p ^ pen.color) : pen.color;
    ++written;
  };
  if (pen.thickness != ThickWidth) {
    quadrant(rx, ry, [&](long long x, long long y) { mirror(x, y, write); });
    return written;
  }
  // Three concentric outlines may share pixels; gather them so each is written once.
  std::vector<std::pair<long long, long long>> pts;
  for (int d = -1; d <= 1; ++d) {
    if (rx + d < 0 || ry + d < 0) continue;
    quadrant(rx + d, ry + d, [&](long long x, long long y) {
      mirror(x, y, [&](long long mx, long long my) { pts.emplace_back(my, mx); });
    });
  }
  std::sort(pts.begin(), pts.end());
  pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
  for (const auto& [y, x] : pts) write(x, y);
  return written;
}

ImageBlock Surface::get_image(int x1, int y1, int x2, int y2) const {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  const int w = x2 - x1 + 1, h = y2 - y1 + 1;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const Rect c = intersect(bounds(), {x1, y1, x2, y2});
  for (int y = c.y1; y <= c.y2; ++y) {
    const std::uint8_t* src = px_.data() + static_cast<std::ptrdiff_t>(y) * w_ + c.x1;
    std::uint8_t* dst = out.data() + static_cast<std::ptrdiff_t>(y - y1) * w + (c.x1 - x1);
    if (c.x2 >= c.x1) std::memcpy(dst, src, static_cast<std::size_t>(c.x2 - c.x1 + 1));
  }
  return ImageBlock(w, h, std::move(out));
}

namespace {

template <int Mode>
void blit_row(std::uint8_t* dst, const ImageBlock& img, int sx, int sy, int n) {
  for (int i = 0; i < n; ++i) {
    const std::uint8_t s = img.at(sx + i, sy);
    if constexpr (Mode == XORPut) {
      dst[i] ^= s;
    } else if constexpr (Mode == OrPut) {
      dst[i] |= s;
    } else if constexpr (Mode == AndPut) {
      dst[i] &= s;
    } else if constexpr (Mode == NotPut) {
      dst[i] = static_cast<std::uint8_t>(~s & 0x0F);
    } else {
      dst[i] = s;
    }
  }
}

template <int Mode>
void blit(std::uint8_t* px, int w, int x, int y, const ImageBlock& img, const Rect& c) {
  const int n = c.x2 - c.x1 + 1;
  for (int ay = c.y1; ay <= c.y2; ++ay) {
    blit_row<Mode>(px + static_cast<std::ptrdiff_t>(ay) * w + c.x1, img, c.x1 - x, ay - y, n);
  }
}

}  // namespace

long Surface::put_image(int x, int y, const ImageBlock& image, int mode, const Rect& clip) {
  if (image.empty()) return 0;
  const Rect block{x, y, x + image.width() - 1, y + image.height() - 1};
  const Rect c = intersect(intersect(clip, bounds()), block);
  if (empty(c)) return 0;
  switch (mode) {
    case XORPut: blit<XORPut>(px_.data(), w_, x, y, image, c); break;
    case OrPut: blit<OrPut>(px_.data(), w_, x, y, image, c); break;
    case AndPut: blit<AndPut>(px_.data(), w_, x, y, image, c); break;
    case NotPut: blit<NotPut>(px_.data(), w_, x, y, image, c); break;
    default: blit<CopyPut>(px_.data(), w_, x, y, image, c); break;
  }
  return static_cast<long>(c.x2 - c.x1 + 1) * (c.y2 - c.y1 + 1);
}

}  // namespace qm
