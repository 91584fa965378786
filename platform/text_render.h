// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawing for platform/graph.h: the 8 x 8 bitmap font and the stroked
// fonts (Triplex, Small, SansSerif, Gothic), horizontal and vertical, with
// the period justification rules.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/raster.h"

namespace qm {

struct TextSettings {
  int font = DefaultFont;
  int direction = HorizDir;
  int size = 1;  // 1..10; 0 selects the user size for stroked fonts
  int multx = 1, divx = 1, multy = 1, divy = 1;  // SetUserCharSize
  int horiz = LeftText;
  int vert = TopText;
};

// Which screen the text is measured for: stroked-font metrics are chosen per
// display class so that the program's pages fit on every class.
enum class TextClass { CGA, EGA, VGA };
TextClass text_class_for(int screen_width, int screen_height);

int text_width(std::string_view text, const TextSettings& ts, TextClass tc);
int text_height(std::string_view text, const TextSettings& ts, TextClass tc);

// The rows of a letter's 8 x 8 glyph at size 1 (accented letters too), for
// panels drawn outside the program's screen; false for a blank cell.
bool bitmap8x8_rows(char32_t code, std::uint8_t rows[8]);

// Draws `text` with its reference point at absolute (x, y), honouring the
// justification and direction; returns the pixels written.
long draw_text(Surface& s, int x, int y, std::string_view text, const TextSettings& ts,
               TextClass tc, const Pen& pen, const Rect& clip);

}  // namespace qm
