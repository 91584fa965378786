// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's language for the program's texts, as the page chose it
// (web/qm-language.js: ?lang=, else the stored choice, else the browser's
// languages), and that language's texts, which the page loads only for the
// language chosen.
#pragma once

#include <string>
#include <vector>

#include "platform/language.h"

namespace qm {

// "en", "de", "fr" or "es".
std::string web_page_language();

// The texts of the page's language, as the page loaded them (lang-LL.json,
// written by tools/texts.py web): one record a text, its fields apart.
class WebLanguageTexts {
 public:
  // Waits for the page to have loaded them; none for English, or when the
  // load failed (the English in the program is shown then).
  explicit WebLanguageTexts(const std::string& code);
  WebLanguageTexts(const WebLanguageTexts&) = delete;  // the tables point into it
  WebLanguageTexts& operator=(const WebLanguageTexts&) = delete;
  // For RunOptions::texts: nullptr when there are none.
  const LanguageTexts* texts() const { return said_.empty() && pages_.empty() ? nullptr : &texts_; }

 private:
  std::string data_;
  std::vector<std::string_view> lines_;
  std::vector<SaidText> said_;
  std::vector<PageText> pages_;
  std::string code_;
  LanguageTexts texts_;
};

}  // namespace qm
