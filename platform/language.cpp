// SPDX-License-Identifier: GPL-3.0-or-later
// The run's language (see language.h).
#include "platform/language.h"

#include <algorithm>
#include <tuple>

#include "platform/runtime.h"

namespace qm {

// Finds the run's texts: Translated takes the table from the current Runtime and TranslatedIn
// searches it. Outside a run the language is "en" and there is no table, so Translated gives
// nullopt.
std::string_view RunLanguage() {
  if (!Runtime::running()) return "en";
  return Runtime::current().options().language;
}

const LanguageTexts* RunTexts() { return Runtime::running() ? Runtime::current().options().texts : nullptr; }

std::optional<std::string_view> Translated(std::string_view context, std::string_view english) {
  const LanguageTexts* l = RunTexts();
  // A table whose code is not the run's language counts as no table.
  if (l == nullptr || l->code != RunLanguage()) return std::nullopt;
  return TranslatedIn(l, context, english);
}

std::optional<std::string_view> TranslatedIn(const LanguageTexts* l, std::string_view context,
                                             std::string_view english) {
  if (l == nullptr) return std::nullopt;
  const auto key = std::tie(context, english);
  // The binary search needs said sorted by context, then english.
  const auto it = std::lower_bound(l->said.begin(), l->said.end(), key,
                                   [](const SaidText& t, const auto& k) {
                                     return std::tie(t.context, t.english) < k;
                                   });
  // lower_bound stops at the first entry not below the key, which may be another text.
  if (it == l->said.end() || std::tie(it->context, it->english) != key) return std::nullopt;
  return it->text;
}

}  // namespace qm
