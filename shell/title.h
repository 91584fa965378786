// SPDX-License-Identifier: GPL-3.0-or-later
// The two fixed screens of the shell: the title and the references page.
#pragma once

#include <string_view>

#include "common/page_windows.h"
#include "common/texts.h"

namespace qm {

// The title block, drawn over the screen as it is. Leaves: the full-screen
// viewport, text justified centred/top, the 8 x 8 font (size 1 on CGA, 2
// otherwise), thick solid lines, colour 3 (CGA) or 14, background 1.
void Copywrite();

// The references page in the shell's page window, then the Enter wait.
void References(PageWindows& windows);

namespace title {
inline constexpr std::string_view kName = "  QUANTAMIRAGE";
// The ring goes round the notice's first C.
inline constexpr std::string_view kNotice = ToSay("title", " C  QUANTAMIRAGE TEAM");
inline constexpr std::string_view kVersion = ToSay("title", "  1992 VERSION 1.0 ");
inline constexpr std::string_view kRights = ToSay("title", "ALL RIGHTS RESERVED");
inline constexpr std::string_view kPrompt = "PRESS ENTER TO CONTINUE,Q)UIT";
}  // namespace title

}  // namespace qm
