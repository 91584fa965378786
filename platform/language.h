// SPDX-License-Identifier: GPL-3.0-or-later
// The run's language, chosen by the front end (its --language option or the
// environment it reads) and handed in with the run's options: "en", "de",
// "fr" or "es". The program reads it to pick its texts; it never reads the
// environment itself.
#pragma once

#include <string_view>

namespace qm {

std::string_view RunLanguage();

}  // namespace qm
