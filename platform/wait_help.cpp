// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wait_help.h"

namespace qm {

namespace {
constexpr std::size_t kPanelColumns = 74;  // the panel's text width in characters
constexpr std::string_view kIndent = "  ";
}  // namespace

std::vector<std::string> wait_keys_help(const WaitKeys& keys) {
  std::vector<std::string> lines = {"This page"};
  if (!keys.any()) {
    lines.push_back("  waits for no key just now (keys wait for the next page)");
    return lines;
  }
  const std::vector<int> taken = keys.keys();
  if (taken.size() == kReaderKeys.size()) {
    lines.push_back("  takes any key");
  } else {
    std::string line = "  takes ";
    for (std::size_t i = 0; i < taken.size(); ++i) {
      const std::string name = key_name(taken[i]);
      if (i > 0) line += ", ";
      if (line.size() + name.size() + 1 > kPanelColumns) {
        lines.push_back(line);
        line = std::string(kIndent) + "      ";
      }
      line += name;
    }
    lines.push_back(line);
  }
  lines.push_back(keys.go_on() ? "  PgDn does what " + key_name(keys.go_on()) + " does"
                               : "  PgDn does nothing here");
  return lines;
}

}  // namespace qm
