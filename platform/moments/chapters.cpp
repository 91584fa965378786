// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/moments/chapters.h"

#include <algorithm>

namespace qm {

// Finds a chapter by its exact name and lays the chapters out as lines cut to a width.
const Chapter* find_chapter(std::string_view name) {
  for (const Chapter& c : kChapters) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::vector<std::string> chapter_lines(std::size_t width) {
  std::size_t name_w = 0;
  for (const Chapter& c : kChapters) name_w = std::max(name_w, c.name.size());
  std::vector<std::string> lines;
  for (const Chapter& c : kChapters) {
    std::string line(c.name);
    // Descriptions line up: with a longest name of 8, a name of 5 gets 5 spaces.
    line.append(name_w + 2 - c.name.size(), ' ').append(c.description);
    if (line.size() > width) line.resize(width);
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> chapter_help(std::string_view start_with, std::size_t width) {
  std::vector<std::string> lines = {"Chapters (" + std::string(start_with) + ")"};
  // Leaves room for the indent; below 2, the unsigned width - 2 would wrap around.
  for (const std::string& line : chapter_lines(width > 2 ? width - 2 : 0)) lines.push_back("  " + line);
  // The heading is still uncut here.
  for (std::string& line : lines) {
    if (line.size() > width) line.resize(width);
  }
  return lines;
}

}  // namespace qm
