// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/headless_backend.h"

#include <utility>

#include "platform/headless/stop_signals.h"
#include "platform/stream_lines.h"

namespace qm {

// Replays a key script against a virtual clock that the caller passes in. key_waiting and read_key
// both ask available_at when the entry at next_ is due, but only read_key moves next_ on and, when
// it has to wait, moves the clock forward. A run ends through a thrown Stop: Closed for a signal
// or failed output, TimeLimit at max_us_, ScriptDone when keys are wanted after the last one.
HeadlessBackend::HeadlessBackend(KeyScript keys, Adapter adapter, std::int64_t max_ms, LineSink& out)
    : keys_(std::move(keys)), adapter_(adapter), max_us_(max_ms * 1000), out_(out) {}

HeadlessBackend::HeadlessBackend(KeyScript keys, Adapter adapter, std::int64_t max_ms, std::ostream& out)
    : HeadlessBackend(std::move(keys), adapter, max_ms, std::make_unique<StreamLines>(out)) {}

// out_ refers to what owned_out_ holds, so owned_out_ must stay declared before out_ in the class.
HeadlessBackend::HeadlessBackend(KeyScript keys, Adapter adapter, std::int64_t max_ms, std::unique_ptr<LineSink> out)
    : keys_(std::move(keys)), adapter_(adapter), max_us_(max_ms * 1000), owned_out_(std::move(out)), out_(*owned_out_) {}

bool HeadlessBackend::open_display(int, int) {
  return adapter_ == Adapter::VGA || adapter_ == Adapter::EGA || adapter_ == Adapter::CGA;
}

// A stop signal, or a standard output nobody reads any more, ends the run at
// the next call, with every output still to be finished.
void HeadlessBackend::stop_if_asked() const {
  if (StopSignals::caught() != 0 || out_.failed()) throw Stop{Stop::Closed};
}

void HeadlessBackend::sync(const Frame&, std::int64_t now_us) {
  stop_if_asked();
  if (now_us >= max_us_) throw Stop{Stop::TimeLimit};
}

std::int64_t HeadlessBackend::available_at(std::size_t i) const {
  const auto& wait = keys_[i].wait_ms;
  // With the last read at 5000 us and a wait of 20 ms, the key is due at 25000 us.
  return wait ? last_read_us_ + *wait * 1000 : last_read_us_;
}

bool HeadlessBackend::key_waiting(const Frame&, std::int64_t now_us) {
  stop_if_asked();
  if (next_ < keys_.size()) {
    idle_polls_ = 0;
    return available_at(next_) <= now_us;
  }
  if (++idle_polls_ > kIdlePollLimit) throw Stop{Stop::ScriptDone};
  return false;
}

std::uint8_t HeadlessBackend::read_key(const Frame&, std::int64_t& now_us) {
  stop_if_asked();
  if (next_ >= keys_.size()) throw Stop{Stop::ScriptDone};
  const std::int64_t at = available_at(next_);
  if (at > now_us) {
    // The reader waits for the key, as a person would.
    if (at >= max_us_) {
      // The caller's clock stops at the limit, not at the later time the key was due.
      now_us = max_us_;
      throw Stop{Stop::TimeLimit};
    }
    now_us = at;
  }
  const ScriptKey& k = keys_[next_++];
  if (!k.scan) ++keys_read_;
  last_read_us_ = now_us;
  idle_polls_ = 0;
  return k.code;
}

int HeadlessBackend::peek_key() {
  if (next_ >= keys_.size()) return -1;
  const int code = keys_[next_].code;
  // For an extended key the scan code goes in the high byte: entries 0 and 72 give 18432. A 0 that
  // ends the script is returned as 0.
  if (code != 0 || next_ + 1 >= keys_.size()) return code;
  return keys_[next_ + 1].code << 8;
}

std::string HeadlessBackend::read_line(const Frame& frame, std::int64_t& now_us, bool) {
  return read_line_from_keys(*this, frame, now_us);
}

void HeadlessBackend::write_stdout(std::string_view line) { out_.line(line); }

}  // namespace qm
