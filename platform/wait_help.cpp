// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wait_help.h"

#include "platform/language.h"
#include "platform/utf8.h"

namespace qm {

namespace {
// Builds the help panel's text for the current key wait: a heading, the keys taken, then what PgDn
// does. A wait that takes no key returns early, with no PgDn line.
constexpr std::size_t kPanelColumns = 74;  // the panel's text width in characters
constexpr std::string_view kIndent = "  ";
}  // namespace

std::vector<std::string> wait_keys_help(const WaitKeys& keys) {
  std::vector<std::string> lines = {std::string(Said("help panel", "This page"))};
  if (!keys.any()) {
    lines.push_back(std::string(Said("help panel", "  waits for no key just now (keys wait for the next page)")));
    return lines;
  }
  const std::vector<int> taken = keys.keys();
  // keys() lists entries of kReaderKeys only, so equal sizes mean the whole table is accepted.
  if (taken.size() == kReaderKeys.size()) {
    lines.push_back(std::string(Said("help panel", "  takes any key")));
  } else {
    std::string line(Said("help panel: before the keys this page takes", "  takes "));
    for (std::size_t i = 0; i < taken.size(); ++i) {
      const std::string name = key_name(taken[i]);
      if (i > 0) line += ", ";
      // The extra 1 keeps room for a comma after the name: at 70 columns "Tab" still fits (70 + 3
      // + 1 = 74), a four-letter name wraps.
      if (utf8::Length(line) + utf8::Length(name) + 1 > static_cast<int>(kPanelColumns)) {
        lines.push_back(line);
        line = std::string(kIndent) + "      ";
      }
      line += name;
    }
    lines.push_back(line);
  }
  if (keys.go_on()) {
    std::string line(Said("help panel", "  PgDn does what KEY does"));
    // KEY is searched for in the text Said returns, so its position may vary; without it the line
    // stays as it is.
    const std::size_t at = line.find("KEY");
    if (at != std::string::npos) line.replace(at, 3, key_name(keys.go_on()));
    lines.push_back(line);
  } else {
    lines.push_back(std::string(Said("help panel", "  PgDn does nothing here")));
  }
  return lines;
}

}  // namespace qm
