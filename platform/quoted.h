// SPDX-License-Identifier: GPL-3.0-or-later
// Untrusted text (file names, arguments, key scripts) made safe to show in a
// message: control characters and bytes that are not UTF-8 become \xNN, a
// backslash and a double quote are escaped, and a long text is cut to about
// `max_chars` characters, ending in "...".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

inline constexpr std::size_t kQuotedChars = 60;

std::string escaped(std::string_view text, std::size_t max_chars = kQuotedChars);

// The escaped text in double quotes.
inline std::string quoted(std::string_view text, std::size_t max_chars = kQuotedChars) {
  return "\"" + escaped(text, max_chars) + "\"";
}

}  // namespace qm
