// Start-up: drivers and fonts, detection, the graphics mode, the display
// class and the main program's scale factors.
#pragma once

#include <string_view>

namespace qm {

namespace mainprog {
inline double maxx = 0;  // GetMaxX / 319
inline double maxy = 0;  // GetMaxY / 199
inline int G_DRIVER = 0, G_MODE = 0, MODAL = 0;
}  // namespace mainprog

void Initialize(int& xdim1, int& ydim1, int& xloc1, int& yloc1, int& x1line);
[[noreturn]] void ABORT(std::string_view MSG);

// Pascal's Round: halves away from zero.
int Round(double v);

}  // namespace qm
