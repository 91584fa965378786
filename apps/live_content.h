// SPDX-License-Identifier: GPL-3.0-or-later
// What the live front ends (desktop, web) hand their back end from the
// program: the help panel's lines for its keys and its chapters.
#pragma once

#include <string>
#include <string_view>

#include "platform/live/live_backend.h"
#include "platform/moments/chapter_list.h"
#include "shell/guide.h"

namespace qm {

// The help panel's program keys and chapter list; `start_with` says how
// this front end starts at a chapter.
inline void set_help(LiveOptions& options, std::string_view start_with) {
  options.help_keys.assign(kHelpKeys.begin(), kHelpKeys.end());
  options.help_extra = chapter_help(kChapters, start_with, 74);
}

}  // namespace qm
