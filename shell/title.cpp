// SPDX-License-Identifier: GPL-3.0-or-later
// Title screen and references page (see title.h).
#include "shell/title.h"

#include <algorithm>

#include "platform/crt.h"
#include "common/screen.h"
#include "platform/graph.h"
#include "shell/startup.h"
#include "shell/pages.h"
#include "common/page_writer.h"
#include "common/texts.h"

namespace qm {

void Copywrite() {
  using screen::d;
  const bool cga = d == 1;
  const auto y = [](int k) { return Round(k * GetMaxY() / double{kRasterMaxY}); };

  SetViewPort(60 * d, Round(70 * my()), 260 * d, Round(130 * my()), true);
  SetBkColor(Blue);
  SetColor(cga ? kCgaColour1 : LightGreen);
  SetTextJustify(CenterText, TopText);
  SetTextStyle(SansSerifFont, HorizDir, cga ? 3 : 5);
  OutTextXY(95 * d, y(5), title::kName);
  SetTextStyle(DefaultFont, HorizDir, cga ? 1 : 2);
  OutTextXY(185 * d, y(cga ? 4 : 5), "TM");

  SetBkColor(Blue);
  SetColor(cga ? kCgaColour3 : Yellow);
  SetTextJustify(CenterText, TopText);
  // On the 350-line screen the notice line would touch the version line
  // below it: it moves up, with its ring, to end a pixel row above it.
  const std::string_view notice = Said("title", title::kNotice);
  const int lift = std::max(0, y(30) - (y(39) - TextHeight(notice) - 1));
  OutTextXY(100 * d, y(30) - lift, notice);
  OutTextXY(100 * d, y(39), Said("title", title::kVersion));
  // The ring goes round the notice's C, wherever a translation puts it.
  const std::string_view before_c = notice.substr(0, std::min(notice.find('C'), notice.size()));
  const int ring_x = 100 * d - TextWidth(notice) / 2 + TextWidth(before_c) + TextWidth("C") / 2;
  Circle(ring_x, y(33) - lift, cga ? 8 * d : 6 * d);
  SetLineStyle(SolidLn, 0, ThickWidth);
  OutTextXY(100 * d, y(49), Said("title", title::kRights));

  SetColor(cga ? kCgaColour3 : Yellow);
  Rectangle(3 * d, y(1), 197 * d, y(59));

  FullScreen();
  OutTextXY(162 * d, Round(140 * my()), Said("Title screen", title::kPrompt));
}

void References(PageWindows& windows) {
  SetTextStyle(SmallFont, HorizDir, 7);
  SetColor(White);
  pages::Show(windows, pages::kReferences);
  ReadLn();
}

}  // namespace qm
