// SPDX-License-Identifier: GPL-3.0-or-later
// What the live front ends (desktop, web) hand their back end from the
// program: the help panel's lines for its keys and its chapters.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/live/live_backend.h"
#include "platform/moments/chapter_list.h"
#include "shell/guide.h"

namespace qm {

// How each front end starts at a chapter, for its help panel.
inline constexpr std::string_view kDesktopChapterStart = "--chapter NAME";
inline constexpr std::string_view kWebChapterStart = "from the list under the screen";

// The help panel's program keys and chapter list; `start_with` says how
// this front end starts at a chapter.
inline void set_help(LiveOptions& options, std::string_view start_with) {
  options.help_keys.assign(kHelpKeys.begin(), kHelpKeys.end());
  options.help_extra = chapter_help(kChapters, start_with, 74);
}

// Every line set_help hands the help panel, on either front end, in English:
// for the catalogue (the panel looks each up in the run's language).
inline std::vector<std::string> help_texts() {
  std::vector<std::string> lines(kHelpKeys.begin(), kHelpKeys.end());
  for (const std::string_view start : {kDesktopChapterStart, kWebChapterStart})
    for (std::string& l : chapter_help(kChapters, start, 74))
      if (std::find(lines.begin(), lines.end(), l) == lines.end()) lines.push_back(std::move(l));
  return lines;
}

}  // namespace qm
