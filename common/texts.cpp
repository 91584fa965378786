// SPDX-License-Identifier: GPL-3.0-or-later
// Texts (see texts.h).
#include "common/texts.h"

namespace qm {

std::string_view Said(std::string_view /*context*/, std::string_view english) { return english; }

}  // namespace qm
