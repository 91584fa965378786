// SPDX-License-Identifier: GPL-3.0-or-later
// Text pages as the window writer lays them out, for tools and tests
// (qm-replay --transcript). Not part of the picture; costs no time.
#pragma once

#include <string_view>

namespace qm {

void TranscriptPage(int left, int top, int right, int bottom);
// One laid-out line as drawn; "" for a line that is laid out but not drawn.
void TranscriptLine(std::string_view line);

}  // namespace qm
