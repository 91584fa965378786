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
  std::string line = "  takes ";
  bool first = true;
  for (int k : keys.keys()) {
    std::string name = key_name(k);
    if (!first) line += ", ";
    if (line.size() + name.size() + 1 > kPanelColumns) {
      lines.push_back(line);
      line = std::string(kIndent) + "      ";
    }
    line += name;
    first = false;
  }
  lines.push_back(line);
  lines.push_back(keys.go_on() ? "  PgDn does what " + key_name(keys.go_on()) + " does"
                               : "  PgDn does nothing here");
  return lines;
}

}  // namespace qm
