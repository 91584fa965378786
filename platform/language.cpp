// SPDX-License-Identifier: GPL-3.0-or-later
// The run's language (see language.h).
#include "platform/language.h"

#include "platform/runtime.h"

namespace qm {

std::string_view RunLanguage() { return Runtime::current().options().language; }

const LanguageTexts* RunTexts() { return Runtime::current().options().texts; }

}  // namespace qm
