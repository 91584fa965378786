// SPDX-License-Identifier: GPL-3.0-or-later
// Mirror demonstration, the module silvermirror: the delayed-choice
// half-silvered mirror demonstration, `halfsilver`.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "common/apparatus_values.h"
#include "common/outcome.h"
#include "common/page_windows.h"
#include "common/photon_pictures.h"

namespace qm {

// The demonstration's menu and passes over the apparatus picture, with the
// photon pictures rebuilt for it and released when it returns. Its menu's
// choice 2 plays `game` (the photon fight, which the shell supplies). Quit
// after a Q.
Outcome halfsilver(Apparatus& apparatus, PageWindows& windows, PhotonPictures& pictures,
                   const std::function<void()>& game);

// A page in the shell's style (the Small font, lines of 52 characters, at
// the top left, no frame), drawn in the demonstrations' page window.
void ShowNotice(PageWindows& windows, std::span<const std::string_view> lines);

// Below 640 x 480 the apparatus cannot be laid out: one page in the shell's
// style says so, and any key goes on.
void NeedsVga(PageWindows& windows);

}  // namespace qm
