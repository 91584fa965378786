// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the shell's pages, line by line (line 1 first). Every line is
// written to its page's width: the writer lays each line out on the width of
// line 1.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "common/page_windows.h"
#include "common/page_writer.h"

namespace qm::pages {

extern const std::array<std::string_view, 23> kIntroduction;
extern const std::array<std::string_view, 23> kRecap;
extern const std::array<std::string_view, 23> kFurtherExperiments;
extern const std::array<std::string_view, 23> kClosing;
extern const std::array<std::string_view, 24> kReferences;

// Lines 1 to 24 := 56 blanks, then lines 1 to text.size() := text.
void Fill(STRARRAYTYPE& st, std::span<const std::string_view> text);

// Shows the text as a page in the shell's page window: left edge 0, top edge
// 20 on the 480-line raster, no frame. The window's right and bottom edges
// come back in windows.shell.xloc1 and windows.yloc1.
void Show(PageWindows& windows, std::span<const std::string_view> text);

}  // namespace qm::pages
