// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/startup_words.h"

namespace qm {

namespace {

// The messages, one per adapter the program cannot draw on.
struct AdapterWords {
  Adapter adapter;
  std::string_view words;
};
constexpr AdapterWords kStartupWords[] = {
    {Adapter::None, "no graphics adapter was found"},
    {Adapter::Herc, "this adapter has no graphics mode the program can use"},
};

}  // namespace

std::optional<std::string_view> startup_failure_words(Adapter adapter, const RunResult& r) {
  // The program ends with 1 only when it cannot start.
  if (r.how != RunResult::Ended || r.exit_code != 1) return std::nullopt;
  for (const AdapterWords& w : kStartupWords)
    if (w.adapter == adapter) return w.words;
  return std::nullopt;
}

}  // namespace qm
