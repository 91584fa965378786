// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_render.h"

#include <algorithm>
#include <cmath>

#include "platform/fonts/fonts.h"

namespace qm {
namespace {

using fonts::StrokeFont;

// Stroked-font metrics. The text cell runs from 5 units above the cap line
// (-12) down to the deepest descender (16): the leading above the capitals
// keeps lines set one cell apart from touching, and keeps a line's ink off
// the top few rows of its cell, which callers clear right up to the cell.
constexpr int kCellTop = -17;
constexpr int kCellUnits = 33;

// Pixels per font unit at size 4, per display class (CGA, EGA, VGA).
struct Scale4 {
  double x[3], y[3];
};

// The Small font is fixed-pitch, 20 units a character (tools/hershey2cpp.py).
// At size 7, the page size, we want a pitch of 11 pixels on the 640-wide
// classes and 5 on CGA, so that a 52-column page and its two margin
// characters fit the screen, and cells of 17 (VGA), 13 (EGA) and 7 (CGA)
// rows, so that 24 lines fit below the page's top margin.
constexpr double kSmallPitchUnits = 20, kSize7 = 7.0 / 4.0;
constexpr double small_x(double pitch7) { return pitch7 / (kSmallPitchUnits * kSize7); }
constexpr double small_y(double cell7) { return cell7 / (kCellUnits * kSize7); }
constexpr Scale4 kSmallScale = {{small_x(5), small_x(11), small_x(11)},
                                {small_y(7), small_y(13), small_y(17)}};

// The large fonts: 7/8 of a pixel per unit on the 640-wide classes (so the
// title, SansSerif size 5, takes about 290 of its 400 pixels), squeezed
// vertically on EGA for its taller pixels, and kept larger than half size on
// CGA so that the title at size 3 is still readable (about 135 of 200 pixels).
constexpr Scale4 kLargeScale = {{0.69, 0.875, 0.875}, {0.6, 0.64, 0.875}};

struct Stroked {
  const StrokeFont* font;
  const Scale4* scale;
};

Stroked stroked(int font) {
  switch (font) {
    case TriplexFont: return {&fonts::kTriplexFont, &kLargeScale};
    case SmallFont: return {&fonts::kSmallFont, &kSmallScale};
    case GothicFont: return {&fonts::kGothicFont, &kLargeScale};
    default: return {&fonts::kSansSerifFont, &kLargeScale};
  }
}

bool is_bitmap(const TextSettings& ts) {
  return ts.font < TriplexFont || ts.font > GothicFont;
}

int bitmap_size(const TextSettings& ts) { return std::clamp(ts.size, 1, 10); }

double ratio(int mult, int div) {
  return mult > 0 && div > 0 ? static_cast<double>(mult) / div : 1.0;
}

struct Factors {
  double sx, sy;  // pixels per font unit
};

Factors factors(const TextSettings& ts, TextClass tc) {
  const Scale4& s = *stroked(ts.font).scale;
  const int k = static_cast<int>(tc);
  if (ts.size == 0) return {s.x[k] * ratio(ts.multx, ts.divx), s.y[k] * ratio(ts.multy, ts.divy)};
  const double step = std::clamp(ts.size, 1, 10) / 4.0;
  return {s.x[k] * step, s.y[k] * step};
}

int glyph_index(char c) {
  const int code = static_cast<unsigned char>(c);
  return code >= fonts::kFirstChar && code <= fonts::kLastChar ? code - fonts::kFirstChar : 0;
}

int advance_px(const StrokeFont& f, int glyph, double sx) {
  return static_cast<int>(std::lround(f.advance[glyph] * sx));
}

// Text space: u along the text from its start, v down the cell from its top.
// Maps a text-space pixel to the screen for the direction and justification.
// Vertical text reads upwards; its justification is taken on the screen's
// axes: left/top puts the text's box right of x and below y, so the string
// ends at y; right puts its start at y.
struct Placement {
  int x, y;
  bool vertical;
  int du, dv;  // the text-space point that lands on (x, y)
  int w;       // the text's length
  int px(int u, int v) const { return vertical ? x - dv + v : x - du + u; }
  int py(int u, int v) const { return vertical ? y + (w - 1 - du) - u : y - dv + v; }
};

long draw_bitmap(Surface& s, const Placement& at, std::string_view text, int n,
                 std::uint8_t color, const Rect& clip) {
  long written = 0;
  int pen = 0;
  for (const char c : text) {
    const int code = static_cast<unsigned char>(c);
    if (code > fonts::kFirstChar && code <= fonts::kLastChar) {
      const std::uint8_t* rows = fonts::kBitmap8x8.rows[code - fonts::kFirstChar];
      for (int r = 0; r < 8; ++r) {
        for (int col = 0; col < 8; ++col) {
          if (!(rows[r] & (0x80 >> col))) continue;
          for (int i = 0; i < n; ++i) {
            for (int j = 0; j < n; ++j) {
              const int u = pen + col * n + i, v = r * n + j;
              written += s.plot(at.px(u, v), at.py(u, v), color, CopyPut, clip);
            }
          }
        }
      }
    }
    pen += 8 * n;
  }
  return written;
}

long draw_stroked(Surface& s, const Placement& at, std::string_view text, const StrokeFont& f,
                  Factors k, std::uint8_t color, const Rect& clip) {
  const Pen solid{color, CopyPut, 0xFFFF, NormWidth};
  long written = 0;
  int pen = 0;
  for (const char c : text) {
    const int g = glyph_index(c);
    const std::int8_t* p = f.points + 2 * f.start[g];
    const std::int8_t* end = f.points + 2 * f.start[g + 1];
    while (p < end) {
      // One stroke: a polyline up to the next pen-up or the glyph's end.
      int lu = 0, lv = 0, points = 0;
      bool drawn = false;
      for (; p < end && p[0] != fonts::kPenUp; p += 2) {
        const int u = pen + static_cast<int>(std::lround(p[0] * k.sx));
        const int v = static_cast<int>(std::lround((p[1] - kCellTop) * k.sy));
        if (points > 0 && u == lu && v == lv) continue;
        if (points > 0) {
          written += s.line(at.px(lu, lv), at.py(lu, lv), at.px(u, v), at.py(u, v), solid, clip);
          drawn = true;
        }
        lu = u;
        lv = v;
        ++points;
      }
      if (points > 0 && !drawn) {  // a stroke that shrank to one pixel
        written += s.line(at.px(lu, lv), at.py(lu, lv), at.px(lu, lv), at.py(lu, lv), solid, clip);
      }
      if (p < end) p += 2;  // the pen-up pair
    }
    pen += advance_px(f, g, k.sx);
  }
  return written;
}

// The Small font at a 5-pixel pitch and a 7-row cell is drawn from its
// pixel-fitted design, one line per horizontal run of pixels.
bool fitted(const TextSettings& ts, Factors k) {
  return ts.font == SmallFont && advance_px(fonts::kSmallFont, glyph_index('W'), k.sx) == 5 &&
         std::lround(kCellUnits * k.sy) == 7;
}

long draw_fitted(Surface& s, const Placement& at, std::string_view text, Factors k,
                 std::uint8_t color, const Rect& clip) {
  const Pen solid{color, CopyPut, 0xFFFF, NormWidth};
  long written = 0;
  int pen = 0;
  for (const char c : text) {
    const int g = glyph_index(c);
    for (int r = 0; r < 7; ++r) {
      const unsigned bits = fonts::kSmall5x7.rows[g][r];
      for (int col = 0; col < 8;) {
        if (!(bits & (0x80u >> col))) {
          ++col;
          continue;
        }
        const int first = col;
        while (col < 8 && (bits & (0x80u >> col))) ++col;
        const int u1 = pen + first, u2 = pen + col - 1;
        written += s.line(at.px(u1, r), at.py(u1, r), at.px(u2, r), at.py(u2, r), solid, clip);
      }
    }
    pen += advance_px(fonts::kSmallFont, g, k.sx);
  }
  return written;
}

}  // namespace

TextClass text_class_for(int screen_width, int screen_height) {
  if (screen_width < 640) return TextClass::CGA;
  if (screen_height < 480) return TextClass::EGA;
  return TextClass::VGA;
}

int text_width(std::string_view text, const TextSettings& ts, TextClass tc) {
  if (is_bitmap(ts)) return 8 * bitmap_size(ts) * static_cast<int>(text.size());
  const StrokeFont& f = *stroked(ts.font).font;
  const double sx = factors(ts, tc).sx;
  int w = 0;
  for (const char c : text) w += advance_px(f, glyph_index(c), sx);
  return w;
}

int text_height(std::string_view /*text*/, const TextSettings& ts, TextClass tc) {
  if (is_bitmap(ts)) return 8 * bitmap_size(ts);
  return std::max(1, static_cast<int>(std::lround(kCellUnits * factors(ts, tc).sy)));
}

long draw_text(Surface& s, int x, int y, std::string_view text, const TextSettings& ts,
               TextClass tc, const Pen& pen, const Rect& clip) {
  if (text.empty()) return 0;
  const int w = text_width(text, ts, tc);
  const int h = text_height(text, ts, tc);
  Placement at{x, y, ts.direction == VertDir, 0, 0, w};
  if (ts.horiz == CenterText) at.du = w / 2;
  if (ts.horiz == RightText) at.du = w;
  if (ts.vert == CenterText) at.dv = h / 2;
  if (ts.vert == BottomText) at.dv = h;
  if (is_bitmap(ts)) return draw_bitmap(s, at, text, bitmap_size(ts), pen.color, clip);
  const Factors k = factors(ts, tc);
  if (fitted(ts, k)) return draw_fitted(s, at, text, k, pen.color, clip);
  return draw_stroked(s, at, text, *stroked(ts.font).font, k, pen.color, clip);
}

}  // namespace qm
