// SPDX-License-Identifier: GPL-3.0-or-later
// A note in words on the web page's status line (web/qm-messages.js).
#pragma once

#include <string>

namespace qm {

void web_page_note(const std::string& text);

}  // namespace qm
