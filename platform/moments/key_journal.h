// SPDX-License-Identifier: GPL-3.0-or-later
// Every key the program read in a live run, as a key script that replays to
// the same screen (a moment). Shared by the real-time back ends.
//
// A live key becomes available to the program at a virtual time the journal
// fixes when the program first looks at it: a whole number of ms after the
// previous key was read, no earlier than the look. KeyPressed and ReadKey see
// it from then on, exactly as a replay sees a key after {wait N}; a key that
// was already buffered when the previous one was read is typed ahead and
// needs no wait.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/headless/key_script.h"

namespace qm {

class KeyJournal {
 public:
  // The program looks for a key at virtual time now while the back end's
  // buffer holds `buffered` unread key codes: is the oldest one available?
  bool available(std::size_t buffered, std::int64_t now);

  // The program reads the oldest buffered key, `code` (`buffered` still
  // counts it). now moves on to the time the key became available.
  void read(std::uint8_t code, std::size_t buffered, std::int64_t& now);

  // A key of a start script, read at virtual time now as the script gives it.
  void replayed(const ScriptKey& key, std::int64_t now);

  // The keys read so far as a key script.
  std::string script() const { return format_key_script(keys_); }
  const KeyScript& keys() const { return keys_; }

 private:
  // When the oldest buffered key becomes available, fixed at the first look.
  std::int64_t front_time(std::int64_t now);

  KeyScript keys_;
  std::int64_t last_read_us_ = 0;  // start-up counts as the read before the first key
  std::size_t typed_ahead_ = 0;    // keys that were buffered at the last read
  std::optional<std::int64_t> front_at_;
  bool scan_next_ = false;  // the next key is the scan code of an extended key
};

// The line F2 prints: "moment: SCRIPT".
std::string moment_line(const KeyJournal& journal);

}  // namespace qm
