// SPDX-License-Identifier: GPL-3.0-or-later
// Golden runs: a hash of the full trace (every platform operation, PutPixel
// included) and of the transcript for every tour path on every display
// adapter, so that a change meant to keep the behaviour can prove it did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace qm::golden {

struct RunHash {
  std::uint64_t trace = 0;       // operations with their times, standard output, how the run ended
  std::uint64_t transcript = 0;  // the text pages
  friend bool operator==(const RunHash&, const RunHash&) = default;
};

// One run of the whole program from start-up over the headless back end.
RunHash HashRun(std::string_view script, Adapter adapter);

struct Entry {
  std::string adapter;  // vga, ega, cga, herc, none
  std::string path;     // the tour path's name
  RunHash hash;
  friend bool operator==(const Entry&, const Entry&) = default;
};

// The screens at every key wait of a run outside the main menu, and its
// transcript: what a change to the main menu alone must leave as it was.
// (The main menu's wait is the one whose screen has shown its row A since
// the last ClearDevice.)
std::uint64_t HashWaitScreens(std::string_view script, Adapter adapter);

// "adapter|path|hash" lines of HashWaitScreens for every tour path on every
// adapter, in tour order.
std::string FormatWaitScreens();

// Every tour path on every adapter (the last two end at start-up), in tour order.
std::vector<Entry> HashTour();

// The file's text: one "adapter|path|trace|transcript" line per entry, hashes in hex.
std::string Format(const std::vector<Entry>& entries);
// Throws std::runtime_error for a malformed line.
std::vector<Entry> Parse(std::string_view text);

}  // namespace qm::golden
