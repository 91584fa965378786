// SPDX-License-Identifier: GPL-3.0-or-later
// Texts: the words the program shows, in the run's language
// (platform/language.h). The English stays in the code where each text is
// shown: the pages in their page tables, every other text at its call as
// Said("context", "English"); the catalogue po/quantamirage.pot is
// extracted from them, and the build lays the translations out into tables
// (tools/texts.py) that the front end hands to the run (RunTexts()): the
// program itself reads no file.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/language.h"

namespace qm {

// tenths / 10 written with one decimal, the decimal separator being the run
// language's ("6.7" in English, "6,7" in German, French and Spanish).
std::string Tenths(long tenths);

// A text kept in a constant and shown with Said(context, constant): this
// marks it for the catalogue where its English is written.
constexpr std::string_view ToSay(std::string_view context, std::string_view english) {
  static_cast<void>(context);
  return english;
}

// The page whose English lines are `english`, laid out in the run's
// language: as many lines as the English, each as wide as its line 1; or
// nothing where the language has no translation of it.
std::optional<std::span<const std::string_view>> TranslatedPage(
    std::span<const std::string_view> english);

}  // namespace qm
