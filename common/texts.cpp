// SPDX-License-Identifier: GPL-3.0-or-later
// Texts (see texts.h): looked up in the run's tables, which the build lays
// out from po/LANG.po and the front end hands in (platform/language.h).
#include "common/texts.h"

#include <algorithm>
#include <string>

#include "common/running_text.h"
#include "platform/language.h"

namespace qm {
namespace {

const LanguageTexts* Current() {
  const LanguageTexts* texts = RunTexts();
  return texts != nullptr && texts->code == RunLanguage() ? texts : nullptr;
}

}  // namespace

std::string Tenths(long tenths) {
  const unsigned long magnitude = tenths < 0 ? 0UL - static_cast<unsigned long>(tenths) : static_cast<unsigned long>(tenths);
  return (tenths < 0 ? "-" : "") + std::to_string(magnitude / 10) +
         std::string(Said("number: decimal separator", ".")) + std::to_string(magnitude % 10);
}

std::optional<std::span<const std::string_view>> TranslatedPage(
    std::span<const std::string_view> english) {
  const LanguageTexts* l = Current();
  if (l == nullptr || l->pages.empty()) return std::nullopt;
  const std::string text = RunningText(english);
  const auto it = std::lower_bound(l->pages.begin(), l->pages.end(), std::string_view(text),
                                   [](const PageText& p, std::string_view t) { return p.english < t; });
  if (it == l->pages.end() || it->english != text) return std::nullopt;
  return it->lines;
}

}  // namespace qm
