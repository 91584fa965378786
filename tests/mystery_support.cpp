// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mystery_support.h"

#include <sstream>
#include <utility>

#include "doubleslit/waves.h"
#include "doubleslit/apparatus.h"
#include "doubleslit/mystery.h"
#include "shell/program.h"
#include "doubleslit/wave_page_texts.h"

namespace qm::test::mys {

ProgramRun::ProgramRun(const std::string& keys, Adapter adapter, std::vector<std::string> trace_ops)
    : rig(keys, adapter, std::move(trace_ops)) {
  result = rig.run(QuantaMirage);
  // Indices such as Prompted::at refer to positions in this list, so use them only with the run
  // they came from.
  calls = rig.calls();
}

std::vector<Prompted> Prompts(const Calls& calls, Adapter adapter) {
  // At (10 * d, Round(GetMaxY * 190 / 199)).
  const std::string at = adapter == Adapter::CGA   ? "OutTextXY 10 190 \""
                         : adapter == Adapter::EGA ? "OutTextXY 20 333 \""
                                                   : "OutTextXY 20 457 \"";
  std::vector<Prompted> v;
  for (std::size_t i = 0; i < calls.size(); ++i) {
    const std::string& c = calls[i];
    // The prefix ends in the opening quote and the extra 1 drops the closing one: an 18-character
    // prefix in a 22-character call leaves a 3-character prompt.
    if (c.rfind(at, 0) == 0) v.push_back({c.substr(at.size(), c.size() - at.size() - 1), i});
  }
  return v;
}

std::vector<std::string> PromptsOf(const std::vector<int>& pages) {
  std::vector<std::string> v;
  // The lookup is dereferenced unchecked, so each number must be in the catalogue.
  for (int p : pages) v.emplace_back(FindWavePage(p)->prompt);
  return v;
}

std::vector<std::string> FirstLines(const Rig& rig) {
  std::vector<std::string> v;
  const std::vector<std::string> lines = rig.transcript_lines();
  // Stopping one short keeps lines[i + 1] in range; a page header on the last line adds nothing.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i)
    if (lines[i].rfind("--- page ", 0) == 0 && lines[i].rfind("--- page 0 ", 0) != 0)
      v.push_back(lines[i + 1]);
  return v;
}

std::vector<std::string> FirstLinesOf(const std::vector<int>& pages) {
  std::vector<std::string> v;
  for (int p : pages) {
    std::string line(FindWavePage(p)->lines[0]);
    // For an all-blank line the search returns npos, and npos + 1 wraps to 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    v.push_back(line);
  }
  return v;
}

}  // namespace qm::test::mys
