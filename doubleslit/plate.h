// SPDX-License-Identifier: GPL-3.0-or-later
// Plate: the photographic plate turned to face the viewer with its
// diffraction bands (`Photoplate`), and the photon-counter run of the same
// apparatus (`Photononly`).
#pragma once

#include "common/apparatus_values.h"
#include "common/outcome.h"
#include "common/page_windows.h"
#include "doubleslit/apparatus.h"

namespace qm {

// The plate at x1line + 0.27 GetMaxX turned, the bands and page 6. The
// edge-on plate line is erased first unless the sub-menu key ch1 is '3'.
Outcome Photoplate(PageWindows& windows, int x1line, char ch1);
// The counter-mode wave demonstration over a cleared screen.
Outcome Photononly(Apparatus& apparatus, PageWindows& windows, PhotonPaths& paths);

}  // namespace qm
