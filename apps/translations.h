// SPDX-License-Identifier: GPL-3.0-or-later
// The translations compiled into the native programs: the tables the build
// lays out from po/LANG.po (tools/texts.py tables). The front ends hand the
// chosen language's tables to the run (RunOptions::texts); the web page
// loads its language's instead (platform/web/web_language.h).
#pragma once

#include <string_view>

#include "platform/language.h"

namespace qm {

// The tables of language `code`, or nullptr (English, or a code not ours).
const LanguageTexts* CompiledTexts(std::string_view code);

}  // namespace qm
