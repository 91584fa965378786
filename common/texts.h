// SPDX-License-Identifier: GPL-3.0-or-later
// Texts: the words the program draws outside its pages (menu rows, labels
// on the pictures, prompts), each named by the context it is shown in, in
// the run's language. The English stays in the code at each call; the
// catalogue (po/quantamirage.pot) is extracted from these calls.
#pragma once

#include <string_view>

namespace qm {

// The text `english`, shown in `context`, in the run's language (English
// where the language has no entry for it).
std::string_view Said(std::string_view context, std::string_view english);

}  // namespace qm
