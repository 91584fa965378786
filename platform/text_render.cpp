// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_render.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/fonts/fonts.h"
#include "platform/utf8.h"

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

// The rows of a code point's 8 x 8 glyph; false for a blank cell.
// `parted`: an accented capital, whose accent row keeps its last pixel row
// blank at sizes of 2 and more.
bool bitmap_rows(char32_t code, int size, std::uint8_t rows[8], bool& parted) {
  parted = false;
  if (code > fonts::kFirstChar && code <= fonts::kLastChar) {
    std::copy_n(fonts::kBitmap8x8.rows[code - fonts::kFirstChar], 8, rows);
    return true;
  }
  const fonts::Letter* l = fonts::FindLetter(code);
  if (l == nullptr) return false;
  fonts::Bitmap8x8Rows(*l, size, rows);
  parted = size >= 2 && fonts::AccentOnTop(*l);
  return true;
}

}  // namespace

bool bitmap8x8_rows(char32_t code, std::uint8_t rows[8]) {
  bool parted = false;
  return bitmap_rows(code, 1, rows, parted);
}

namespace {

long draw_bitmap(Surface& s, const Placement& at, std::string_view text, int n,
                 std::uint8_t color, const Rect& clip) {
  long written = 0;
  int pen = 0;
  for (std::size_t i = 0; i < text.size();) {
    std::uint8_t rows[8];
    bool parted = false;
    if (bitmap_rows(utf8::Next(text, i), n, rows, parted)) {
      for (int r = 0; r < 8; ++r) {
        for (int col = 0; col < 8; ++col) {
          if (!(rows[r] & (0x80 >> col))) continue;
          for (int i2 = 0; i2 < n; ++i2) {
            for (int j = 0; j < (parted && r == 0 ? n - 1 : n); ++j) {
              const int u = pen + col * n + i2, v = r * n + j;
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

// A stroked glyph in font units: its points as in the font tables (a pen-up
// pair between strokes) and its advance.
struct Outline {
  std::vector<std::int8_t> points;
  int advance = 0;
};

void append_glyph(const StrokeFont& f, int glyph, int dx, Outline& o) {
  if (!o.points.empty()) o.points.insert(o.points.end(), {fonts::kPenUp, fonts::kPenUp});
  for (std::uint16_t k = f.start[glyph]; k < f.start[glyph + 1]; ++k) {
    const std::int8_t x = f.points[2 * k], y = f.points[2 * k + 1];
    o.points.push_back(x == fonts::kPenUp ? x : static_cast<std::int8_t>(x + dx));
    o.points.push_back(y);
  }
}

// A stroke of unit points appended to o; `heavy` fonts (Triplex, Gothic)
// draw it twice, a unit apart, as their own strokes are drawn.
void append_stroke(Outline& o, std::initializer_list<std::pair<int, int>> pts, bool heavy) {
  for (int pass = 0; pass < (heavy ? 2 : 1); ++pass) {
    if (!o.points.empty()) o.points.insert(o.points.end(), {fonts::kPenUp, fonts::kPenUp});
    for (auto [x, y] : pts) {
      o.points.push_back(static_cast<std::int8_t>(x + pass));
      o.points.push_back(static_cast<std::int8_t>(y));
    }
  }
}

struct Ink {
  int left = 127, right = -127, top = 127, bottom = -127;
};
Ink ink(const Outline& o) {
  Ink k;
  for (std::size_t i = 0; i + 1 < o.points.size(); i += 2) {
    if (o.points[i] == fonts::kPenUp) continue;
    k.left = std::min<int>(k.left, o.points[i]);
    k.right = std::max<int>(k.right, o.points[i]);
    k.top = std::min<int>(k.top, o.points[i + 1]);
    k.bottom = std::max<int>(k.bottom, o.points[i + 1]);
  }
  return k;
}

// Leaves out the strokes that lie wholly above the x-height: the dot of i.
void drop_dot(Outline& o) {
  std::vector<std::int8_t> kept;
  for (std::size_t i = 0; i < o.points.size();) {
    std::size_t end = i;
    bool high = true;
    while (end < o.points.size() && o.points[end] != fonts::kPenUp) {
      high = high && o.points[end + 1] < -6;
      end += 2;
    }
    if (!high) {
      if (!kept.empty()) kept.insert(kept.end(), {fonts::kPenUp, fonts::kPenUp});
      kept.insert(kept.end(), o.points.begin() + static_cast<std::ptrdiff_t>(i),
                  o.points.begin() + static_cast<std::ptrdiff_t>(end));
    }
    i = end + 2;
  }
  o.points = std::move(kept);
}

int glyph_of(char c) { return static_cast<unsigned char>(c) - fonts::kFirstChar; }

// The outline of a letter beyond ASCII, built from its base glyph.
void letter_outline(const StrokeFont& f, const fonts::Letter& l, bool heavy, double sy,
                    Outline& o) {
  const int base = glyph_of(l.base);
  o.advance = f.advance[base];
  if (l.accent == fonts::Accent::Own) {
    Outline b;
    append_glyph(f, base, 0, b);
    const Ink k = ink(b);
    const int w = k.right - k.left;
    const auto X = [&](int x10) { return k.left + (x10 * w + 5) / 10; };
    if (l.code == U'œ' || l.code == U'Œ') {
      const int second = glyph_of(l.code == U'œ' ? 'e' : 'E');
      Outline e;
      append_glyph(f, second, 0, e);
      const int dx = k.right - ink(e).left;
      append_glyph(f, base, 0, o);
      append_glyph(f, second, dx, o);
      o.advance = dx + f.advance[second];
    } else if (l.code == U'ß') {
      append_stroke(o, {{X(0), 9}, {X(0), -7}, {X(1), -10}, {X(3), -12}, {X(6), -12}, {X(8), -10},
                        {X(8), -7}, {X(5), -4}, {X(8), -3}, {X(10), 0}, {X(10), 5}, {X(8), 8},
                        {X(5), 9}, {X(3), 8}},
                    heavy);
    } else {  // ẞ
      append_stroke(o, {{X(0), 9}, {X(0), -12}, {X(9), -12}, {X(4), -3}, {X(7), -3}, {X(10), 0},
                        {X(10), 5}, {X(8), 8}, {X(5), 9}, {X(3), 8}},
                    heavy);
    }
    return;
  }
  append_glyph(f, base, 0, o);
  if (l.base == 'i') drop_dot(o);
  const Ink k = ink(o);
  const int cx = (k.left + k.right) / 2;
  const bool cap = l.base >= 'A' && l.base <= 'Z';
  // Over a small letter the accent stands 2 to 6 units above it. Over a
  // capital it rises into the leading above the cap line, no higher than the
  // ASCII letters' ink (callers clear lines below the cell's top rows), two
  // pixel rows tall at least, and the capital is squeezed towards the
  // baseline only as far as one blank pixel row under the accent needs, at
  // this scale (`sy` pixels a unit), so that it keeps a capital's height.
  int bottom = k.top - 2, top = k.top - 6;
  if (cap && l.accent <= fonts::Accent::Tilde) {
    constexpr int kBaseline = 9;
    const auto row = [sy](int u) { return std::lround((u - kCellTop) * sy); };
    // The first unit at or below pixel row r.
    const auto unit_at = [&](long r) {
      int u = kCellTop;
      while (row(u) < r) ++u;
      return u;
    };
    top = kCellTop + 3;
    bottom = std::max(unit_at(row(top) + 1), top + 3);
    int cap_top = std::max(k.top, std::max(unit_at(row(bottom) + 2), bottom + 2));
    // Where the letter is too small for that, it keeps half its height and
    // the accent shrinks to one pixel row.
    const int lowest = kBaseline - (kBaseline - k.top) / 2;
    if (cap_top > lowest) {
      cap_top = lowest;
      bottom = top;
    }
    const double squeeze = static_cast<double>(kBaseline - cap_top) / (kBaseline - k.top);
    for (std::size_t i = 0; i + 1 < o.points.size(); i += 2) {
      if (o.points[i] == fonts::kPenUp) continue;
      o.points[i + 1] = static_cast<std::int8_t>(
          std::lround(kBaseline - (kBaseline - o.points[i + 1]) * squeeze));
    }
  }
  switch (l.accent) {
    case fonts::Accent::Acute: append_stroke(o, {{cx - 2, bottom}, {cx + 2, top}}, heavy); break;
    case fonts::Accent::Grave: append_stroke(o, {{cx - 2, top}, {cx + 2, bottom}}, heavy); break;
    case fonts::Accent::Circumflex:
      append_stroke(o, {{cx - 3, bottom}, {cx, top}, {cx + 3, bottom}}, heavy);
      break;
    case fonts::Accent::Diaeresis:
      append_stroke(o, {{cx - 3, top}, {cx - 3, bottom}}, heavy);
      append_stroke(o, {{cx + 3, top}, {cx + 3, bottom}}, heavy);
      break;
    case fonts::Accent::Tilde:
      append_stroke(o, {{cx - 4, bottom}, {cx - 2, top}, {cx + 2, bottom}, {cx + 4, top}}, heavy);
      break;
    case fonts::Accent::Cedilla:
      // Within 5 units of the baseline, above the cell's last rows.
      append_stroke(o, {{cx, k.bottom}, {cx, k.bottom + 2}, {cx + 3, k.bottom + 3},
                        {cx + 2, k.bottom + 5}, {cx - 2, k.bottom + 5}},
                    heavy);
      break;
    case fonts::Accent::Turned: {  // half a turn about the middle of the capitals' height
      for (std::size_t i = 0; i + 1 < o.points.size(); i += 2) {
        if (o.points[i] == fonts::kPenUp) continue;
        o.points[i] = static_cast<std::int8_t>(k.left + k.right - o.points[i]);
        o.points[i + 1] = static_cast<std::int8_t>(-3 - o.points[i + 1]);
      }
      break;
    }
    case fonts::Accent::Own: break;
  }
}

// The outline of code point `code` in font f; a code the font has no
// glyph for draws as a blank.
void outline(const StrokeFont& f, char32_t code, bool heavy, double sy, Outline& o) {
  o.points.clear();
  const fonts::Letter* l = code < 128 ? nullptr : fonts::FindLetter(code);
  if (l != nullptr) return letter_outline(f, *l, heavy, sy, o);
  const int g = code >= fonts::kFirstChar && code <= fonts::kLastChar ? static_cast<int>(code) - fonts::kFirstChar : 0;
  append_glyph(f, g, 0, o);
  o.advance = f.advance[g];
}

int advance_of(const StrokeFont& f, char32_t code) {
  if (code >= fonts::kFirstChar && code <= fonts::kLastChar)
    return f.advance[code - fonts::kFirstChar];
  const fonts::Letter* l = code < 128 ? nullptr : fonts::FindLetter(code);
  if (l == nullptr) return f.advance[0];
  if (l->accent != fonts::Accent::Own || (l->code != U'œ' && l->code != U'Œ'))
    return f.advance[glyph_of(l->base)];
  Outline o;
  letter_outline(f, *l, false, 1.0, o);
  return o.advance;
}

long draw_stroked(Surface& s, const Placement& at, std::string_view text, const StrokeFont& f,
                  Factors k, std::uint8_t color, const Rect& clip) {
  const Pen solid{color, CopyPut, 0xFFFF, NormWidth};
  const bool heavy = &f == &fonts::kTriplexFont || &f == &fonts::kGothicFont;
  long written = 0;
  int pen = 0;
  Outline o;
  for (std::size_t i = 0; i < text.size();) {
    outline(f, utf8::Next(text, i), heavy, k.sy, o);
    const std::int8_t* p = o.points.data();
    const std::int8_t* end = p + o.points.size();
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
    pen += static_cast<int>(std::lround(o.advance * k.sx));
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
  for (std::size_t i = 0; i < text.size();) {
    const char32_t code = utf8::Next(text, i);
    std::uint8_t rows[7] = {};
    if (code >= fonts::kFirstChar && code <= fonts::kLastChar) {
      std::copy_n(fonts::kSmall5x7.rows[code - fonts::kFirstChar], 7, rows);
    } else if (const fonts::Letter* l = fonts::FindLetter(code)) {
      fonts::Small5x7Rows(*l, rows);
    }
    for (int r = 0; r < 7; ++r) {
      const unsigned bits = rows[r];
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
    pen += static_cast<int>(std::lround(advance_of(fonts::kSmallFont, code) * k.sx));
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
  if (is_bitmap(ts)) return 8 * bitmap_size(ts) * utf8::Length(text);
  const StrokeFont& f = *stroked(ts.font).font;
  const double sx = factors(ts, tc).sx;
  int w = 0;
  for (std::size_t i = 0; i < text.size();)
    w += static_cast<int>(std::lround(advance_of(f, utf8::Next(text, i)) * sx));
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
