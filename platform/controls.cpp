// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/controls.h"

#include "platform/wait_help.h"

#include <algorithm>
#include <charconv>

#include "platform/language.h"
#include "platform/text_render.h"
#include "platform/utf8.h"

namespace qm {

// Turns speed text to quarter steps and back, keeps the pause, speed, sound and help state, and
// paints the help panel. Each key goes through apply or other_key, which change the flags, raise
// changed_ and pass the held state to the shared Pacer with the caller's time. The back end then
// polls the changed flag, and for an open panel hands the result of help_lines to draw_help_panel.
// That function tells headings from plain lines by their first character and position, so the
// layout of the text and the drawing depend on each other.
std::optional<int> parse_speed(std::string_view text) {
  if (!text.empty() && (text.front() == 'x' || text.front() == 'X')) text.remove_prefix(1);
  struct Name {
    std::string_view text;
    int quarters;
  };
  static constexpr Name kNames[] = {{"0.25", 1}, {".25", 1}, {"1/4", 1}, {"0.5", 2}, {".5", 2}, {"1/2", 2},
                                    {"1", 4},    {"1.0", 4}, {"2", 8},   {"2.0", 8}, {"4", 16}, {"4.0", 16}};
  for (const Name& n : kNames)
    if (text == n.text) return n.quarters;
  return std::nullopt;
}

// The two fractions are named outright because the integer division below would give 0 for them; 8
// quarters at 4 to the normal pace give "x2".
std::string speed_name(int quarters) {
  if (quarters == 1) return "x1/4";
  if (quarters == 2) return "x1/2";
  return "x" + std::to_string(quarters / Pacer::kNormalSpeed);
}

// Only a reference to the Pacer is kept, so it must outlive this object.
Controls::Controls(Pacer& pace, int speed_quarters, bool muted, bool bold)
    : pace_(pace), muted_(muted), bold_(bold) {
  pace_.set_speed(speed_quarters, 0);
}

void Controls::apply(Control c, std::int64_t e) {
  changed_ = true;
  // The help panel closes with any key, a control key too, which does
  // nothing else.
  if (help_) {
    // Closing the panel does not end a pause: hold passes paused or help, so a run paused before
    // the help opened stays still.
    help_ = false;
    hold(e);
    return;
  }
  const auto at = std::find(kSpeedSteps.begin(), kSpeedSteps.end(), pace_.speed());
  // A speed that is not in the table counts as index 2, the normal pace, so Slower then gives 2
  // quarters and Faster gives 8.
  const std::size_t step = at == kSpeedSteps.end() ? 2 : static_cast<std::size_t>(at - kSpeedSteps.begin());
  switch (c) {
    case Control::Help: help_ = true; break;
    case Control::Pause: paused_ = !paused_; break;
    case Control::Slower:
      // The steps stop at both ends and do not wrap. The test also keeps the unsigned index from
      // going below zero.
      if (step > 0) pace_.set_speed(kSpeedSteps[step - 1], e);
      break;
    case Control::Faster:
      if (step + 1 < kSpeedSteps.size()) pace_.set_speed(kSpeedSteps[step + 1], e);
      break;
    case Control::NormalSpeed: pace_.set_speed(Pacer::kNormalSpeed, e); break;
    case Control::Sound: muted_ = !muted_; break;
    case Control::Bold: bold_ = !bold_; break;
  }
  hold(e);
}

// With the panel closed nothing changes and false tells the caller to handle the key itself.
bool Controls::other_key(std::int64_t e) {
  if (!help_) return false;
  help_ = false;
  changed_ = true;
  hold(e);
  return true;
}

std::string Controls::mark() const {
  std::string m;
  // This tests paused_ and not held(), so a run that stands still only for the help panel is not
  // marked as paused.
  if (paused_) m += " - " + std::string(Said("window title", "PAUSED"));
  if (pace_.speed() != Pacer::kNormalSpeed) m += " - " + speed_name(pace_.speed());
  return m;
}

std::vector<std::string> Controls::help_lines(bool screenshots) const {
  // The panel's own lines are marked here; the program's keys and the
  // chapters come in as English lines and are looked up the same way.
  const auto said = [](std::string_view english) { return std::string(Said("help panel", english)); };
  // A leading space is what makes draw_help_panel use the plain text colour; a line without one is
  // drawn as a heading. Translations have to keep that indent.
  std::vector<std::string> lines = {std::string(Said("help panel", "KEYS")), ""};
  if (!program_help_.empty()) {
    lines.push_back(std::string(Said("help panel", "The program")));
    for (const std::string& l : program_help_) lines.push_back(said(l));
  }
  // The key gate's rule (key_gate.h), the same for every program.
  lines.insert(lines.end(), {
      std::string(Said("help panel", "  PgDn              what the prompt's go-on key does (for a clicker)")),
      std::string(Said("help panel", "  PgUp, Home, End   nothing, nor do Ins and Del")),
      "",
  });
  // These lines go in as they come, without the lookup that the program's and the extra lines get.
  const auto here = wait_keys_help(wait_keys_);
  lines.insert(lines.end(), here.begin(), here.end());
  lines.insert(lines.end(), {
      "",
      std::string(Said("help panel", "Around the program")),
      std::string(Said("help panel", "  F1                this help")),
      std::string(Said("help panel", "  F2                take the moment: a key script that replays to here")),
      std::string(Said("help panel", "  F5 or Pause       pause and resume")),
      std::string(Said("help panel", "  F6, F7, F8        slower, faster (x1/4 to x4), back to x1")),
      std::string(Said("help panel", "  F9                sound off and on")),
      std::string(Said("help panel", "  F10               the bold view: thicker lines, for a projector")),
      std::string(Said("help panel", "  F11, Alt+Enter    full screen on and off (Esc leaves it)")),
  });
  if (screenshots) lines.push_back(std::string(Said("help panel", "  F12               save a screenshot")));
  if (!extra_help_.empty()) {
    lines.push_back("");
    for (const std::string& l : extra_help_) lines.push_back(said(l));
  }
  lines.push_back("");
  // This line has no indent but is not a heading: draw_help_panel exempts the last line by its
  // index, so it must stay last.
  lines.push_back(std::string(Said("help panel", "Any key closes this help.")));
  return lines;
}

namespace {

constexpr int kPanelW = 640, kPanelH = 480;  // the help panel's frame
constexpr int kGlyph = 8, kLinePitch = 10, kMargin = 16;

// The index in rgb whose colour is nearest to want.
std::uint8_t nearest(const std::array<std::uint32_t, 16>& rgb, int colours, std::uint32_t want) {
  std::uint8_t best = 0;
  // A negative distance means no entry has been compared yet, so the first one is always taken.
  long best_d = -1;
  for (int i = 0; i < colours; ++i) {
    long d = 0;
    for (int shift : {16, 8, 0}) {
      // The distance is the sum of squared channel differences: white against 0xFFFF55 differs
      // only in blue, 255 - 85 = 170, which gives 28900.
      const long a = static_cast<long>(rgb[static_cast<std::size_t>(i)] >> shift & 0xFF);
      const long b = static_cast<long>(want >> shift & 0xFF);
      d += (a - b) * (a - b);
    }
    // The strict comparison leaves a tie with the lower index.
    if (best_d < 0 || d < best_d) {
      best_d = d;
      best = static_cast<std::uint8_t>(i);
    }
  }
  return best;
}

// Only set bits are written, so the panel's background shows between the strokes. The position is
// not clipped: the caller must keep the whole 8 x 8 cell inside the frame.
void glyph(std::vector<std::uint8_t>& px, int x, int y, char32_t code, std::uint8_t colour) {
  std::uint8_t rows[kGlyph];
  if (!bitmap8x8_rows(code, rows)) return;
  for (int r = 0; r < kGlyph; ++r)
    for (int b = 0; b < kGlyph; ++b)
      if (rows[r] & (0x80 >> b)) px[static_cast<std::size_t>((y + r) * kPanelW + x + b)] = colour;
}

}  // namespace

// The returned frame points into store, so store must outlive it and not be resized meanwhile. The
// picture's pixels must not live in store, which is overwritten before they are read.
Frame draw_help_panel(const Frame& picture, const std::vector<std::string>& lines, std::vector<std::uint8_t>& store) {
  store.assign(static_cast<std::size_t>(kPanelW * kPanelH), 0);
  Frame out{kPanelW, kPanelH, store.data(), picture.rgb};
  if (picture.pixels && picture.width > 0 && picture.height > 0) {
    for (int y = 0; y < kPanelH; ++y) {
      // Nearest-row sampling, rounded down, stays inside the picture: with 200 rows, y = 479 gives
      // 95800 / 480 = 199, the last row.
      const int sy = y * picture.height / kPanelH;
      for (int x = 0; x < kPanelW; ++x)
        store[static_cast<std::size_t>(y * kPanelW + x)] =
            picture.pixels[static_cast<std::size_t>(sy * picture.width + x * picture.width / kPanelW)];
    }
  }
  // CGA modes show 4 of the 16 entries; the others are not the picture's.
  int colours = 16;
  if (picture.width == 320) colours = 4;
  // The panel adds no colours of its own, so on a small palette two of these roles can fall on the
  // same index.
  const std::uint8_t back = nearest(picture.rgb, colours, 0x000000);
  const std::uint8_t text = nearest(picture.rgb, colours, 0xFFFFFF);
  const std::uint8_t head = nearest(picture.rgb, colours, 0xFFFF55);

  std::size_t longest = 0;
  // Width is counted in characters, not bytes, since a translated line can hold multi-byte
  // characters.
  for (const std::string& l : lines) longest = std::max(longest, static_cast<std::size_t>(utf8::Length(l)));
  // At most (480 - 32) / 10 = 44 lines fit; further ones are dropped from the end.
  const int shown = std::min(static_cast<int>(lines.size()), (kPanelH - 2 * kMargin) / kLinePitch);
  const int w = std::min(kPanelW, static_cast<int>(longest) * kGlyph + 2 * kMargin);
  // The last line needs no gap under it, so 2 pixels come off: 44 lines give 440 + 32 - 2 = 470,
  // which still fits in 480.
  const int h = shown * kLinePitch + 2 * kMargin - (kLinePitch - kGlyph);
  const int left = (kPanelW - w) / 2, top = (kPanelH - h) / 2;
  for (int y = top; y < top + h; ++y)
    for (int x = left; x < left + w; ++x) {
      const bool edge = y < top + 2 || y >= top + h - 2 || x < left + 2 || x >= left + w - 2;
      store[static_cast<std::size_t>(y * kPanelW + x)] = edge ? head : back;
    }
  // At the full width of 640 this is 608 / 8 = 76 characters; longer lines are cut there, which
  // keeps glyph inside the frame.
  const int max_chars = (w - 2 * kMargin) / kGlyph;
  for (int i = 0; i < shown; ++i) {
    const std::string& l = lines[static_cast<std::size_t>(i)];
    // Headings start at the margin; the first line is the title, centred.
    const bool heading = !l.empty() && l[0] != ' ';
    const int n = std::min(utf8::Length(l), max_chars);
    const int x0 = i == 0 ? left + (w - n * kGlyph) / 2 : left + kMargin;
    // A byte offset into the line, carried from one decoded character to the next, while c counts
    // the character cells.
    std::size_t at = 0;
    for (int c = 0; c < n; ++c)
      glyph(store, x0 + c * kGlyph, top + kMargin + i * kLinePitch, utf8::Next(l, at),
            heading && i != static_cast<int>(lines.size()) - 1 ? head : text);
  }
  return out;
}

}  // namespace qm
