// SPDX-License-Identifier: GPL-3.0-or-later
// Texts (see texts.h): the tables the build lays out from po/LANG.po.
#include "common/texts.h"

#include <algorithm>
#include <string>
#include <tuple>

#include "common/running_text.h"
#include "platform/language.h"

namespace qm {
namespace {

struct SaidText {
  std::string_view context, english, text;
};
struct PageText {
  std::string_view english;  // the English page's running text
  std::span<const std::string_view> lines;
};
struct LanguageTexts {
  std::string_view code;
  std::span<const SaidText> said;   // sorted by context and English
  std::span<const PageText> pages;  // sorted by English
};

#include "language_texts.inc"

const LanguageTexts* Current() {
  const std::string_view code = RunLanguage();
  for (const LanguageTexts& l : kLanguageTexts) {
    if (l.code == code) return &l;
  }
  return nullptr;  // English
}

}  // namespace

std::optional<std::string_view> Translated(std::string_view context, std::string_view english) {
  const LanguageTexts* l = Current();
  if (l == nullptr) return std::nullopt;
  const auto key = std::tie(context, english);
  const auto it = std::lower_bound(l->said.begin(), l->said.end(), key,
                                   [](const SaidText& t, const auto& k) {
                                     return std::tie(t.context, t.english) < k;
                                   });
  if (it == l->said.end() || std::tie(it->context, it->english) != key) return std::nullopt;
  return it->text;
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
