// SPDX-License-Identifier: GPL-3.0-or-later
// Wave page texts: the numbered double-slit text pages, twelve lines of text and the key
// prompt shown under the picture.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace qm {

struct WavePage {
  int number;
  std::array<std::string_view, 12> lines;  // 16 columns; a few quoted lines are 15 or 17
  std::string_view prompt;
};

// All pages, in increasing page number.
std::span<const WavePage> WavePages();

// The page with this number, or nullptr.
const WavePage* FindWavePage(int number);

}  // namespace qm
