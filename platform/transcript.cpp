// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/transcript.h"

#include <string>

#include "platform/runtime.h"

namespace qm {

void TranscriptPage(int left, int top, int right, int bottom) {
  // The corners go out as plain decimals, for example "--- page 0 0 639 479".
  Runtime::current().transcript_line("--- page " + std::to_string(left) + ' ' + std::to_string(top) +
                                     ' ' + std::to_string(right) + ' ' + std::to_string(bottom));
}

void TranscriptLine(std::string_view line) {
  const auto end = line.find_last_not_of(' ');
  // Trailing spaces are cut: "ab  " gives end 1 and goes out as "ab". A blank or empty line gives
  // npos and still goes out, as an empty line.
  Runtime::current().transcript_line(std::string(end == std::string_view::npos ? std::string_view{}
                                                                                 : line.substr(0, end + 1)));
}

}  // namespace qm
