// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: drivers and fonts, detection, the graphics mode, and the start
// values of the page window and the apparatus.
#pragma once

#include <string_view>

#include "common/apparatus_values.h"
#include "common/page_windows.h"

namespace qm {

// Sets the shell's page window edges (xdim1, ydim1, xloc1), yloc1, and the
// apparatus start values x1line, locphotx and locphoty.
void Initialize(PageWindows& windows, Apparatus& apparatus);
[[noreturn]] void ABORT(std::string_view MSG);

}  // namespace qm
