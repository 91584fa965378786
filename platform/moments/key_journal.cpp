// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/moments/key_journal.h"

#include <algorithm>

namespace qm {

namespace {

constexpr std::int64_t kMsUs = 1000;

}  // namespace

std::int64_t KeyJournal::front_time(std::int64_t now) {
  if (typed_ahead_ > 0) return last_read_us_;
  if (!front_at_) {
    // Waits are whole ms: the first whole ms after the last read that is not
    // before this look.
    const std::int64_t since = std::max<std::int64_t>(0, now - last_read_us_);
    front_at_ = last_read_us_ + (since + kMsUs - 1) / kMsUs * kMsUs;
  }
  return *front_at_;
}

bool KeyJournal::available(std::size_t buffered, std::int64_t now) {
  if (buffered == 0) return false;
  return front_time(now) <= now;
}

void KeyJournal::read(std::uint8_t code, std::size_t buffered, std::int64_t& now) {
  const std::int64_t at = buffered > 0 ? front_time(now) : last_read_us_;
  ScriptKey k;
  k.code = code;
  k.scan = scan_next_;
  // The second half of an extended key was buffered with the first.
  if (!k.scan && at > last_read_us_) k.wait_ms = (at - last_read_us_) / kMsUs;
  now = std::max(now, at);
  keys_.push_back(k);
  scan_next_ = !k.scan && code == 0;
  last_read_us_ = now;
  typed_ahead_ = buffered > 0 ? buffered - 1 : 0;
  front_at_.reset();
}

void KeyJournal::replayed(const ScriptKey& key, std::int64_t now) {
  keys_.push_back(key);
  scan_next_ = !key.scan && key.code == 0;
  last_read_us_ = now;
  typed_ahead_ = 0;
  front_at_.reset();
}

std::string moment_line(const KeyJournal& journal) { return "moment: " + journal.script(); }

}  // namespace qm
