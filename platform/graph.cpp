// SPDX-License-Identifier: GPL-3.0-or-later
// The BGI-style operations over the runtime's framebuffer and state.
#include "platform/graph.h"

#include <cmath>

#include "platform/runtime.h"
#include "platform/trace.h"

namespace qm {

namespace {

// Looks the runtime up on each call, so no helper here holds a runtime or its state between
// operations.
Runtime& rt() { return Runtime::current(); }
GraphState& gs() { return rt().state(); }

struct ModeInfo {
  int width, height, colors;
};

// Operations that draw need graphics mode; otherwise they set grNoInitGraph.
bool need_graphics() {
  // A failed check leaves its code in result until GraphResult reads it, InitGraph succeeds or a
  // later error overwrites it; drawing that succeeds does not clear it.
  if (gs().graphics) return true;
  gs().result = grNoInitGraph;
  return false;
}

// The viewport is kept in absolute screen coordinates. With clipping off, drawing may leave it but
// still stops at the surface's edge.
Rect clip_rect() {
  const GraphState& g = gs();
  return g.clip ? g.viewport : rt().surface().bounds();
}

// Callers pass coordinates relative to the viewport, so its corner is added before the surface is
// touched, whether clipping is on or not.
int ox() { return gs().viewport.x1; }
int oy() { return gs().viewport.y1; }

// Wraps any colour into 0..n-1, negative ones too: with 4 colours, 5 gives 1, and -1 leaves
// remainder -1, then -1 + 4 = 3. The number of colours must not be zero, even before InitGraph,
// because SetColor and SetFillStyle come here without checking for graphics mode.
std::uint8_t mask(int color) {
  const int n = gs().colors;
  return static_cast<std::uint8_t>(((color % n) + n) % n);
}

Pen line_pen() {
  const GraphState& g = gs();
  return Pen{mask(g.color), g.write_mode, g.line_pattern, g.thickness};
}

// Pixels are shown 4:3 full screen, so a circle's vertical radius in pixels
// is its horizontal radius divided by the pixel's height-to-width ratio.
int circle_ry(int r) {
  // At 640 x 480 the ratio is 1 and the radii are equal; at 320 x 200 it is 960 / 800 = 1.2, so a
  // radius of 60 becomes 50 rows.
  const Surface& s = rt().surface();
  const double pixel_aspect = (3.0 * s.width()) / (4.0 * s.height());
  return static_cast<int>(std::lround(r / pixel_aspect));
}

// Indexed by line style in SetLineStyle, so the order must follow the style constants; UserBitLn
// has no entry and must not be looked up here.
constexpr std::uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

}  // namespace

std::string_view ResourceName(BuiltinDriver d) {
  switch (d) {
    case BuiltinDriver::CGA: return "CGA";
    case BuiltinDriver::EGAVGA: return "EGA/VGA";
    case BuiltinDriver::Herc: return "Herc";
    case BuiltinDriver::ATT: return "AT&T";
    case BuiltinDriver::PC3270: return "PC 3270";
  }
  return "?";
}

std::string_view ResourceName(BuiltinFont f) {
  switch (f) {
    case BuiltinFont::Gothic: return "Gothic";
    case BuiltinFont::SansSerif: return "SansSerif";
    case BuiltinFont::Small: return "Small";
    case BuiltinFont::Triplex: return "Triplex";
  }
  return "?";
}

namespace {

// Drivers and fonts share one count, raised before the comparison: with fail_registration at 3 and
// the count starting from 0, the third registration of either kind fails. The failure code is both
// returned and left for GraphResult.
int register_resource(int number, int failure) {
  GraphState& g = gs();
  ++g.registrations;
  if (g.registrations == rt().options().fail_registration) {
    g.result = failure;
    return failure;
  }
  return number;
}

}  // namespace

int RegisterBGIdriver(BuiltinDriver driver) {
  // Indexed by the enum's value, so the entries must stay in the order of BuiltinDriver's
  // enumerators.
  static constexpr int kNumber[] = {CGA, EGA, HercMono, ATT400, PC3270};
  const int r = register_resource(kNumber[static_cast<int>(driver)], grInvalidDriver);
  trace("RegisterBGIdriver", ResourceName(driver), r);
  return r;
}

int RegisterBGIfont(BuiltinFont font) {
  static constexpr int kNumber[] = {GothicFont, SansSerifFont, SmallFont, TriplexFont};
  const int r = register_resource(kNumber[static_cast<int>(font)], grInvalidFont);
  trace("RegisterBGIfont", ResourceName(font), r);
  return r;
}

void DetectGraph(int& driver, int& mode) {
  switch (rt().backend().adapter()) {
    case Adapter::VGA: driver = VGA; mode = VGAHi; break;
    case Adapter::EGA: driver = EGA; mode = EGAHi; break;
    case Adapter::CGA: driver = CGA; mode = 4; break;  // CGAHi, the highest CGA mode
    case Adapter::Herc: driver = HercMono; mode = 0; break;
    case Adapter::None:
      // The error code takes the place of the driver number, so a caller can see the failure in
      // either driver or GraphResult.
      driver = grNotDetected;
      mode = 0;
      gs().result = grNotDetected;
      break;
  }
  trace("DetectGraph", driver, mode);
}

namespace {

// The mode InitGraph gives for a driver and mode on the detected adapter, or
// a GraphResult error code in `error`.
ModeInfo mode_for(int driver, int mode, int& error) {
  // In the switch below, a break means that the driver is known but the adapter cannot run it,
  // which ends in grNotDetected; a mode the driver lacks gives grInvalidMode, and an unlisted
  // driver grInvalidDriver.
  const Adapter a = rt().backend().adapter();
  error = grOk;
  if (a == Adapter::None) {
    error = grNotDetected;
    return {};
  }
  if (driver == Detect) {
    int m = 0;
    // Writes the driver found into the caller's variable, and adds a DetectGraph line to the trace
    // after InitGraph's own.
    DetectGraph(driver, m);
    mode = m;
  }
  switch (driver) {
    case CGA:
      // Newer adapters also accept the older drivers: VGA runs all three, EGA runs its own and
      // CGA's.
      if (a != Adapter::CGA && a != Adapter::EGA && a != Adapter::VGA) break;
      if (mode == CGAC0) return {320, 200, 4};
      error = grInvalidMode;
      return {};
    case EGA:
      if (a != Adapter::EGA && a != Adapter::VGA) break;
      // EGAHi stands in for the VGA-style request of mode 2.
      if (mode == EGAHi || mode == VGAHi) return {640, 350, 16};
      error = grInvalidMode;
      return {};
    case VGA:
      if (a != Adapter::VGA) break;
      if (mode == VGAHi) return {640, 480, 16};
      if (mode == 1) return {640, 350, 16};
      if (mode == 0) return {640, 200, 16};
      error = grInvalidMode;
      return {};
    default:
      error = grInvalidDriver;
      return {};
  }
  error = grNotDetected;
  return {};
}

// Puts the drawing settings back to their defaults for the new mode: the viewport covers the whole
// screen, corners inclusive, and the colours are the highest index, 15 of 16 or 3 of 4. The
// pending result is left alone.
void reset_state(const ModeInfo& m) {
  GraphState& g = gs();
  const int max_color = m.colors - 1;
  g.viewport = {0, 0, m.width - 1, m.height - 1};
  g.clip = true;
  g.color = max_color;
  g.bkcolor = 0;
  g.write_mode = CopyPut;
  g.line_style = SolidLn;
  g.line_pattern = 0xFFFF;
  g.thickness = NormWidth;
  g.fill_pattern = SolidFill;
  g.fill_color = max_color;
  g.text = TextSettings{};
}

}  // namespace

void InitGraph(int& driver, int& mode, const std::string& path) {
  trace("InitGraph", driver, mode, std::string_view(path));
  int error = grOk;
  const ModeInfo m = mode_for(driver, mode, error);
  // The display is opened only for a mode that passed the checks. On failure the graphics flag,
  // surface and drawing settings stay as they were.
  if (error == grOk && !rt().backend().open_display(m.width, m.height)) error = grNotDetected;
  GraphState& g = gs();
  if (error != grOk) {
    g.result = error;
    driver = error;
    return;
  }
  g.graphics = true;
  g.driver = driver;
  g.mode = mode;
  g.colors = m.colors;
  g.result = grOk;
  rt().surface().reset(m.width, m.height);
  rt().set_cost_model(m.colors == 4 ? kCostCga : kCostVga);
  reset_state(m);
  rt().charge(0);
}

void CloseGraph() {
  trace("CloseGraph");
  GraphState& g = gs();
  // A second close does nothing. The surface and settings are kept, so GetMaxX and GetMaxY still
  // answer from the surface, while drawing reports grNoInitGraph.
  if (!g.graphics) return;
  g.graphics = false;
  rt().backend().close_display();
}

int GraphResult() {
  // Reading clears the code, so a caller that tests it and then wants the message must keep the
  // value: a second call returns grOk.
  const int r = gs().result;
  gs().result = grOk;
  trace("GraphResult", r);
  return r;
}

std::string GraphErrorMsg(int code) {
  switch (code) {
    case grOk: return "No error";
    case grNoInitGraph: return "Graphics not initialized";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound: return "Device driver file not found";
    case grInvalidDriver: return "Invalid device driver";
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font";
    case grInvalidFontNum: return "Invalid font number";
    default: return "Graphics error (" + std::to_string(code) + ")";
  }
}

int GetMaxX() { return rt().surface().width() - 1; }
int GetMaxY() { return rt().surface().height() - 1; }

void SetViewPort(int x1, int y1, int x2, int y2, bool clip) {
  trace("SetViewPort", x1, y1, x2, y2, clip);
  if (!need_graphics()) return;
  const Surface& s = rt().surface();
  // The corners are absolute, not relative to the viewport in force, and inclusive: on a
  // 640-pixel-wide screen x2 may be at most 639. A rejected call keeps the old viewport.
  if (x1 < 0 || y1 < 0 || x2 >= s.width() || y2 >= s.height() || x1 > x2 || y1 > y2) {
    gs().result = grError;
    return;
  }
  gs().viewport = {x1, y1, x2, y2};
  gs().clip = clip;
}

void ClearViewPort() {
  trace("ClearViewPort");
  if (!need_graphics()) return;
  const Rect& v = gs().viewport;
  // The viewport is already absolute, so no offset is added, and it serves as the clip itself even
  // when clipping is off.
  rt().charge_fill(rt().surface().fill(v.x1, v.y1, v.x2, v.y2, 0, v));
}

void ClearDevice() {
  trace("ClearDevice");
  if (!need_graphics()) return;
  Surface& s = rt().surface();
  rt().charge_fill(s.fill(0, 0, s.width() - 1, s.height() - 1, 0, s.bounds()));
}

void SetColor(int color) {
  trace("SetColor", color);
  gs().color = mask(color);
}

void SetBkColor(int color) {
  trace("SetBkColor", color);
  // Always 16 choices, whatever the mode's number of colours, so mask() is not used: 17 gives 1 in
  // a 4-colour mode too.
  gs().bkcolor = color & 15;
}

int GetColor() { return gs().color; }

void SetWriteMode(int mode) {
  trace("SetWriteMode", mode);
  // Other modes are ignored without setting an error, and the previous one stays.
  if (mode == CopyPut || mode == XORPut) gs().write_mode = mode;
}

void SetLineStyle(int style, unsigned pattern, int thickness) {
  trace("SetLineStyle", style, static_cast<int>(pattern), thickness);
  if (style < SolidLn || style > UserBitLn || (thickness != NormWidth && thickness != ThickWidth)) {
    gs().result = grError;
    return;
  }
  GraphState& g = gs();
  g.line_style = style;
  // The caller's pattern counts only for UserBitLn; the other styles take theirs from the table.
  g.line_pattern = style == UserBitLn ? static_cast<std::uint16_t>(pattern) : kPatterns[style];
  g.thickness = thickness;
}

void SetFillStyle(int pattern, int color) {
  trace("SetFillStyle", pattern, color);
  gs().fill_pattern = pattern;
  gs().fill_color = mask(color);
}

void Line(int x1, int y1, int x2, int y2) {
  trace("Line", x1, y1, x2, y2);
  if (!need_graphics()) return;
  rt().charge(rt().surface().line(x1 + ox(), y1 + oy(), x2 + ox(), y2 + oy(), line_pen(), clip_rect()));
}

void Rectangle(int x1, int y1, int x2, int y2) {
  trace("Rectangle", x1, y1, x2, y2);
  if (!need_graphics()) return;
  rt().charge(
      rt().surface().rectangle(x1 + ox(), y1 + oy(), x2 + ox(), y2 + oy(), line_pen(), clip_rect()));
}

void Bar(int x1, int y1, int x2, int y2) {
  trace("Bar", x1, y1, x2, y2);
  if (!need_graphics()) return;
  const GraphState& g = gs();
  // EmptyFill paints colour 0, and every other pattern is painted solid in the fill colour. The
  // write mode plays no part.
  const std::uint8_t c = g.fill_pattern == EmptyFill ? 0 : mask(g.fill_color);
  rt().charge_fill(rt().surface().fill(x1 + ox(), y1 + oy(), x2 + ox(), y2 + oy(), c, clip_rect()));
}

void Circle(int x, int y, int radius) {
  trace("Circle", x, y, radius);
  if (!need_graphics()) return;
  Pen pen = line_pen();
  // Circles ignore the write mode and the line pattern; only colour and thickness carry over from
  // the line settings.
  pen.mode = CopyPut;
  pen.pattern = 0xFFFF;
  rt().charge(
      rt().surface().ellipse(x + ox(), y + oy(), radius, circle_ry(radius), pen, clip_rect()));
}

void PutPixel(int x, int y, int color) {
  trace("PutPixel", x, y, color);
  if (!need_graphics()) return;
  rt().charge(rt().surface().plot(x + ox(), y + oy(), mask(color), CopyPut, clip_rect()));
}

int GetPixel(int x, int y) {
  // Unlike the drawing operations, this sets no error outside graphics mode and leaves no trace
  // line.
  if (!gs().graphics) return 0;
  return rt().surface().get(x + ox(), y + oy());
}

void SetTextStyle(int font, int direction, int size) {
  trace("SetTextStyle", font, direction, size);
  if (font < DefaultFont || font > GothicFont) {
    gs().result = grInvalidFontNum;
    return;
  }
  TextSettings& t = gs().text;
  t.font = font;
  t.direction = direction == VertDir ? VertDir : HorizDir;
  // Limits the size to 0..10, with negative sizes becoming 1: -3 gives 1 and 12 gives 10. Zero
  // passes through; it is the value SetUserCharSize stores, so that call must come after this one,
  // which overwrites the size.
  t.size = size < 0 ? 1 : (size > 10 ? 10 : size);
}

void SetUserCharSize(int multx, int divx, int multy, int divy) {
  trace("SetUserCharSize", multx, divx, multy, divy);
  // One factor that is not positive drops the whole call without an error, which also keeps zero
  // divisors out of the state.
  if (divx <= 0 || divy <= 0 || multx <= 0 || multy <= 0) return;
  TextSettings& t = gs().text;
  t.multx = multx;
  t.divx = divx;
  t.multy = multy;
  t.divy = divy;
  // The user size applies to stroked fonts; the bitmap font keeps its size.
  if (t.font != DefaultFont) t.size = 0;
}

void SetTextJustify(int horiz, int vert) {
  trace("SetTextJustify", horiz, vert);
  if (horiz < LeftText || horiz > RightText || vert < BottomText || vert > TopText) {
    gs().result = grError;
    return;
  }
  gs().text.horiz = horiz;
  gs().text.vert = vert;
}

void OutTextXY(int x, int y, std::string_view text) {
  trace("OutTextXY", x, y, text);
  if (!need_graphics()) return;
  // Text has its own pen, so the write mode, line pattern and thickness set for lines do not
  // affect it.
  Pen pen{mask(gs().color), CopyPut, 0xFFFF, NormWidth};
  rt().charge(draw_text(rt().surface(), x + ox(), y + oy(), text, gs().text, rt().text_class(), pen,
                        clip_rect()));
}

int TextWidth(std::string_view text) { return text_width(text, gs().text, rt().text_class()); }
int TextHeight(std::string_view text) { return text_height(text, gs().text, rt().text_class()); }

unsigned ImageSize(int x1, int y1, int x2, int y2) {
  // Corners are inclusive and may come in either order. For 10 x 10 pixels, 16 colours take ((10 +
  // 7) / 8) * 4 = 8 bytes a row, 84 with the 4 extra bytes; 4 colours take (20 + 7) / 8 = 3 a row,
  // 34 in all.
  const unsigned w = static_cast<unsigned>(std::abs(x2 - x1) + 1);
  const unsigned h = static_cast<unsigned>(std::abs(y2 - y1) + 1);
  const unsigned bits = gs().colors == 4 ? 2 : 4;
  const unsigned row = bits == 2 ? (w * 2 + 7) / 8 : ((w + 7) / 8) * 4;
  return 4 + row * h;
}

void GetImage(int x1, int y1, int x2, int y2, ImageBlock& into) {
  trace("GetImage", x1, y1, x2, y2);
  if (!need_graphics()) return;
  // Replaces the caller's block. No clip rectangle is passed, so the viewport shifts the area read
  // but does not limit it here.
  into = rt().surface().get_image(x1 + ox(), y1 + oy(), x2 + ox(), y2 + oy());
  rt().charge(static_cast<long>(into.width()) * into.height());
}

void PutImage(int x, int y, const ImageBlock& image, int mode) {
  trace("PutImage", x, y, PutMode{mode});
  if (!need_graphics()) return;
  rt().charge(rt().surface().put_image(x + ox(), y + oy(), image, mode, clip_rect()));
}

}  // namespace qm
