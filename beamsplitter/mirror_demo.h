// SPDX-License-Identifier: GPL-3.0-or-later
// Mirror demonstration, the module silvermirror: the delayed-choice
// half-silvered mirror demonstration, `halfsilver`.
#pragma once

#include <functional>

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

}  // namespace qm
