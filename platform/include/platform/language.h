// SPDX-License-Identifier: GPL-3.0-or-later
// The run's language, chosen by the front end (its --language option or the
// environment it reads; on the web, the page's choice) and handed in with
// the run's options, with the texts of that language: the program reads
// them to pick its texts and never reads a file or the environment itself.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace qm {

// A text outside the pages, by the context it is shown in and its English.
struct SaidText {
  std::string_view context, english, text;
};
// A page, by its English running text (common/running_text.h), laid out in
// the language to the English page's lines and measure.
struct PageText {
  std::string_view english;
  std::span<const std::string_view> lines;
};
// The texts of one language, each list sorted by its keys.
struct LanguageTexts {
  std::string_view code;
  std::span<const SaidText> said;
  std::span<const PageText> pages;
};

// "en", "de", "fr" or "es".
std::string_view RunLanguage();
// The run's texts, or nullptr for English (and outside a run).
const LanguageTexts* RunTexts();

// The translation of `english`, shown in `context`, in the run's language;
// nothing for English or where the language has no entry for it.
std::optional<std::string_view> Translated(std::string_view context, std::string_view english);

// The same in `texts` (nullptr: English), for a front end's words before or
// after the run.
std::optional<std::string_view> TranslatedIn(const LanguageTexts* texts, std::string_view context,
                                             std::string_view english);
inline std::string_view SaidIn(const LanguageTexts* texts, std::string_view context, std::string_view english) {
  return TranslatedIn(texts, context, english).value_or(english);
}

// The text `english`, shown in `context`, in the run's language (the
// English itself where there is no translation). `make pot` finds its calls
// in the sources by their literal arguments.
inline std::string_view Said(std::string_view context, std::string_view english) {
  return Translated(context, english).value_or(english);
}

}  // namespace qm
