// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/trace_search.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace qm::test {

namespace {

// Prefix searches over a run's recorded calls, and parsers for single calls and transcript pages.
// The searches return indexes into the same list, so one result can bound the next, and npos means
// no match. The Rig functions read the whole recorded text again at each call.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool IsInteger(const std::string& word) {
  // A lone "-" fails because its size, 1, is not above the one sign character skipped.
  const std::size_t digits = word[0] == '-' ? 1 : 0;
  return word.size() > digits && std::all_of(word.begin() + static_cast<long>(digits), word.end(),
                                              [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

std::size_t Find(const std::vector<std::string>& calls, std::string_view prefix, std::size_t from) {
  for (std::size_t i = from; i < calls.size(); ++i)
    if (StartsWith(calls[i], prefix)) return i;
  return npos;
}

std::size_t FindNth(const std::vector<std::string>& calls, std::string_view prefix, int occurrence,
                    std::size_t from) {
  std::size_t at = from;
  for (int i = 0; i < occurrence; ++i) {
    // Later rounds start one past the last hit, or they would find it again.
    at = Find(calls, prefix, i == 0 ? at : at + 1);
    if (at == npos) return npos;
  }
  return at;
}

std::size_t FindLast(const std::vector<std::string>& calls, std::string_view prefix, std::size_t before) {
  // The test decrements i before the body runs, so the scan starts at before - 1 and still reaches
  // index 0 without wrapping.
  for (std::size_t i = std::min(before, calls.size()); i-- > 0;)
    if (StartsWith(calls[i], prefix)) return i;
  return npos;
}

int Count(const std::vector<std::string>& calls, std::string_view prefix, std::size_t from, std::size_t to) {
  int n = 0;
  for (std::size_t i = from; i < std::min(to, calls.size()); ++i)
    if (StartsWith(calls[i], prefix)) ++n;
  return n;
}

std::vector<int> Args(const std::string& call) {
  std::vector<int> v;
  // With no space, npos + 1 wraps to 0 and the whole call is read; a bare name then yields no
  // integers.
  std::istringstream in(call.substr(call.find(' ') + 1));
  for (std::string word; in >> word;) {
    if (word[0] == '"') break;
    if (IsInteger(word)) v.push_back(std::stoi(word));
  }
  return v;
}

std::size_t TraceLines(const Rig& rig) {
  const std::string t = rig.trace.str();
  return static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
}

std::vector<TranscriptPage> Pages(const Rig& rig) {
  std::vector<TranscriptPage> pages;
  for (const std::string& line : rig.transcript_lines()) {
    // Lines ahead of the first header belong to no page and are dropped.
    if (line.rfind("--- page ", 0) == 0) {
      pages.push_back({line, {}});
    } else if (!pages.empty()) {
      pages.back().lines.push_back(line);
    }
  }
  return pages;
}

int ShellPages(const Rig& rig) {
  int n = 0;
  for (const std::string& line : rig.transcript_lines())
    if (line.rfind("--- page 0 ", 0) == 0) ++n;
  return n;
}

}  // namespace qm::test
