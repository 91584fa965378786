// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_scale.h"

#include <algorithm>

namespace qm {

// Reads, names and chooses window scales as whole quarters, so "1.25" is 5 and no rounding of
// fractions arises. The choice compares the asked scale with the largest that fits.
std::optional<int> parse_scale_quarters(std::string_view text) {
  std::size_t i = 0;
  int whole = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < 3) whole = whole * 10 + (text[i++] - '0');
  if (i == 0) return std::nullopt;
  int quarters = whole * 4;
  if (i < text.size()) {
    const std::string_view frac = text.substr(i);
    if (frac == ".0" || frac == ".00") {
    } else if (frac == ".25") {
      quarters += 1;
    } else if (frac == ".5" || frac == ".50") {
      quarters += 2;
    } else if (frac == ".75") {
      quarters += 3;
    } else {
      // A fourth digit also ends here, as the loop above stops after three.
      return std::nullopt;
    }
  }
  if (quarters < kScaleMinQuarters || quarters > kScaleMaxQuarters) return std::nullopt;
  return quarters;
}

std::string scale_name(int quarters) {
  static constexpr const char* kFraction[] = {"", ".25", ".5", ".75"};
  // 10 quarters give "2" and ".5"; a negative count would index before the table.
  return std::to_string(quarters / 4) + kFraction[quarters % 4];
}

int fitting_scale_quarters(int usable_w, int usable_h, int unit_w, int unit_h) {
  if (unit_w <= 0 || unit_h <= 0) return kScaleMinQuarters;
  // A 320 x 200 unit on 1920 x 1080 gives 24 by width and 4 * 1040 / 200 = 20 by height, so 20, a
  // scale of 5.
  const long long by_w = 4LL * usable_w / unit_w, by_h = 4LL * (usable_h - kTitleBarAllowance) / unit_h;
  return static_cast<int>(std::clamp<long long>(std::min(by_w, by_h), kScaleMinQuarters, kScaleMaxQuarters));
}

ScaleChoice choose_window_scale(int asked, bool usable_known, int usable_w, int usable_h, int unit_w,
                                int unit_h) {
  const int fits = usable_known ? fitting_scale_quarters(usable_w, usable_h, unit_w, unit_h) : kScaleMinQuarters;
  if (asked <= 0) return {fits, false};
  // With 20 fitting, asking for 24 gives 20 and marks it cut.
  if (usable_known && asked > fits) return {fits, true};
  return {asked, false};
}

}  // namespace qm
