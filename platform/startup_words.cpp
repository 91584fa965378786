// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/startup_words.h"

namespace qm {

std::optional<std::string_view> startup_failure_words(Adapter adapter, const RunResult& r,
                                                      const LanguageTexts* texts) {
  // The program ends with 1 only when it cannot start; a message for each
  // adapter it cannot draw on.
  if (r.how != RunResult::Ended || r.exit_code != 1) return std::nullopt;
  switch (adapter) {
    case Adapter::None: return SaidIn(texts, "start-up message", "no graphics adapter was found");
    case Adapter::Herc:
      return SaidIn(texts, "start-up message", "this adapter has no graphics mode the program can use");
    default: return std::nullopt;
  }
}

}  // namespace qm
