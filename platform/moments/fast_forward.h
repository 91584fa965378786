// SPDX-License-Identifier: GPL-3.0-or-later
// The start of a live run from a key script (--keys, --chapter, #keys=): the
// script's keys come exactly as qm-replay gives them, at headless speed, with
// no sleeping, presenting or sound; once they are used up the back end goes
// live from the state reached. Every key read goes into the journal, so a
// moment taken later starts with the script.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/backend.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/line_sink.h"
#include "platform/moments/key_journal.h"

namespace qm {

class FastForward {
 public:
  // An empty script: the run is live from the start.
  explicit FastForward(KeyScript keys);

  // A script that keeps the program busy this long in virtual time (a long
  // wait while an animation polls for a key) is cut there, as qm-replay
  // stops at its default --max-ms: the run goes on live with the keys read.
  static constexpr std::int64_t kLimitUs = std::int64_t{3600000} * 1000;

  // Still running the script: it has keys left.
  bool running() const { return next_ < keys_.size(); }
  bool past_limit(std::int64_t now) const { return now >= kLimitUs; }

  // KeyPressed and ReadKey while running, as the replay answers them.
  bool key_waiting(const Frame& frame, std::int64_t now);
  std::uint8_t read_key(const Frame& frame, std::int64_t& now, KeyJournal& journal);
  int peek_key() { return replay_.peek_key(); }

  // The tone the program has on (the back end plays it on going live).
  void speaker(int hz) { tone_ = hz; }
  int tone() const { return tone_; }

 private:
  KeyScript keys_;
  LineFunction unused_{[](std::string_view) {}};  // the replay's standard output is the back end's own
  HeadlessBackend replay_;
  std::size_t next_ = 0;
  int tone_ = 0;
};

}  // namespace qm
