// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop window's size: a scale in steps of a quarter, the largest that
// fits the usable desktop unless the user asks for one. The picture is then
// scaled by nearest pixel, so each screen pixel becomes floor(s) or ceil(s)
// device pixels and is never smoothed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qm {

// Scales are counted in quarters: 4 is 1, 5 is 1.25, 64 (the most) is 16.
inline constexpr int kScaleMinQuarters = 4, kScaleMaxQuarters = 64;
// Room left above the window for a window manager's title bar.
inline constexpr int kTitleBarAllowance = 40;

// "1", "1.25", "1.5", "1.75", "2", ... "16" as quarters; nothing for any
// other text (another step, a sign, a blank, a number out of range).
std::optional<int> parse_scale_quarters(std::string_view text);
// "1", "1.25", "2.5", ...
std::string scale_name(int quarters);

// The largest scale in quarters at which a unit_w x unit_h window and its
// title bar fit a usable desktop of usable_w x usable_h; at least 1.
int fitting_scale_quarters(int usable_w, int usable_h, int unit_w, int unit_h);

struct ScaleChoice {
  int quarters = kScaleMinQuarters;
  bool cut = false;  // the asked-for scale did not fit and was cut down
};
// `asked`: 0 for the default (the largest that fits); `usable_known`: false
// when the desktop's size is unknown, and then an asked-for scale stands.
ScaleChoice choose_window_scale(int asked, bool usable_known, int usable_w, int usable_h, int unit_w,
                                int unit_h);

// Pixels of a unit length at a scale in quarters, rounded down.
constexpr int scaled_length(int unit, int quarters) { return unit * quarters / 4; }

}  // namespace qm
