// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up failures in words, for the front ends to add beside the
// program's own "GRAPHRESULT" line: the line says the library's code, these
// say what it means.
#pragma once

#include <optional>
#include <string_view>

#include "platform/backend.h"
#include "platform/language.h"
#include "platform/runtime.h"

namespace qm {

// The words for a run on `adapter` that ended as `r`, in the language of
// `texts`; nothing for a run that did not end at start-up for want of
// graphics.
std::optional<std::string_view> startup_failure_words(Adapter adapter, const RunResult& r,
                                                      const LanguageTexts* texts);

}  // namespace qm
