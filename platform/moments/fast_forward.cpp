// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/moments/fast_forward.h"

#include <limits>
#include <utility>

namespace qm {

namespace {

// No time limit: the script's own waits say how far it goes.
constexpr std::int64_t kNoLimitMs = std::numeric_limits<std::int64_t>::max() / 1000;

}  // namespace

FastForward::FastForward(KeyScript keys)
    : keys_(std::move(keys)), replay_(keys_, Adapter::VGA, kNoLimitMs, unused_) {}

bool FastForward::key_waiting(const Frame& frame, std::int64_t now) { return replay_.key_waiting(frame, now); }

std::uint8_t FastForward::read_key(const Frame& frame, std::int64_t& now, KeyJournal& journal) {
  const std::uint8_t code = replay_.read_key(frame, now);
  journal.replayed(keys_[next_++], now);
  return code;
}

}  // namespace qm
