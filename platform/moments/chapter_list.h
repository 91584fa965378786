// SPDX-License-Identifier: GPL-3.0-or-later
// Lookup and listing of the program's chapters, for --chapter, the web
// page's #chapter= and the help panel.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/chapter.h"

namespace qm {

// The chapter of that name, or nullptr.
const Chapter* find_chapter(std::span<const Chapter> chapters, std::string_view name);

// One line a chapter, "name  description", each at most `width` characters.
std::vector<std::string> chapter_lines(std::span<const Chapter> chapters, std::size_t width);

// `--chapter list`: each chapter's line, then its key script indented below
// it, to start from or to change.
std::string chapter_listing(std::span<const Chapter> chapters);

// The chapters for the help panel: a heading that says how to start at one
// (`start_with`), then the chapter lines, indented; each at most `width`.
std::vector<std::string> chapter_help(std::span<const Chapter> chapters, std::string_view start_with,
                                      std::size_t width);

}  // namespace qm
