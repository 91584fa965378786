// Start-up: drivers and fonts, detection, the graphics mode, the display
// class and the main program's scale factors.
#pragma once

#include <string_view>

namespace qm {

void Initialize(int& xdim1, int& ydim1, int& xloc1, int& yloc1, int& x1line);
[[noreturn]] void ABORT(std::string_view MSG);

}  // namespace qm
