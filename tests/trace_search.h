// SPDX-License-Identifier: GPL-3.0-or-later
// Searches in a run's call trace and transcript, shared by the tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tests/rig.h"

namespace qm::test {

constexpr std::size_t npos = std::string::npos;

// Index of the first call from `from` on that starts with `prefix`.
std::size_t Find(const std::vector<std::string>& calls, std::string_view prefix, std::size_t from = 0);
// Index of the `occurrence`-th (1-based) call from `from` on that starts with `prefix`.
std::size_t FindNth(const std::vector<std::string>& calls, std::string_view prefix, int occurrence,
                    std::size_t from = 0);
// Index of the last call before `before` that starts with `prefix`.
std::size_t FindLast(const std::vector<std::string>& calls, std::string_view prefix, std::size_t before);
// Calls in [from, to) that start with `prefix`.
int Count(const std::vector<std::string>& calls, std::string_view prefix, std::size_t from = 0,
          std::size_t to = npos);
// The integer arguments of a call, in order, up to its first quoted text
// ("Line 1 2 3 4" -> 1 2 3 4; "PutImage 5 -6 XOR" -> 5 -6).
std::vector<int> Args(const std::string& call);

// Lines traced so far in the run (an index into the calls afterwards).
std::size_t TraceLines(const Rig& rig);

// The text pages of a transcript: each page's header and its drawn lines.
struct TranscriptPage {
  std::string header;  // "--- page L T R B"
  std::vector<std::string> lines;
};
std::vector<TranscriptPage> Pages(const Rig& rig);
// Shell pages (drawn at the left edge) in the transcript.
int ShellPages(const Rig& rig);

}  // namespace qm::test
