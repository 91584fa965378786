// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's language for the program's texts, as the page chose it
// (web/qm-language.js: ?lang=, else the stored choice, else the browser's
// languages): "en", "de", "fr" or "es".
#pragma once

#include <string>

namespace qm {

std::string web_page_language();

}  // namespace qm
