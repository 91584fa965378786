// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted keyboard input for headless runs.
//
// Grammar: any character other than '{' is the key with that character code
// (bytes >= 128 are passed as their byte value); "{{" is '{'; "{name}" is a
// named key; "{name*N}" repeats a named key N times; "{wait N}" makes the next
// key available N ms of virtual time after the previous key was read.
// Names: enter space esc bs tab, and the extended keys up down left right
// home end pgup pgdn ins del f1..f10. Names are matched without regard to case
// ("{Enter}" and "{F1}" are accepted too).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// One ReadKey result. An extended key is two entries: code 0 (which carries
// the key's wait, if any), then its scan code with `scan` set.
struct ScriptKey {
  std::uint8_t code = 0;
  std::optional<std::int64_t> wait_ms;  // from a "{wait N}" right before this key
  bool scan = false;                    // second half of an extended key

  friend bool operator==(const ScriptKey&, const ScriptKey&) = default;
};

using KeyScript = std::vector<ScriptKey>;

// A malformed script. `offset` is the 0-based character offset of the
// offending construct (its '{'); what() describes it without the position.
class KeyScriptError : public std::runtime_error {
 public:
  KeyScriptError(std::size_t offset, const std::string& what) : std::runtime_error(what), offset_(offset) {}
  std::size_t offset() const { return offset_; }

 private:
  std::size_t offset_;
};

// Largest N accepted in "{name*N}" and in "{wait N}".
inline constexpr std::int64_t kMaxKeyRepeat = 1000000;
inline constexpr std::int64_t kMaxWaitMs = 1000000000000;  // about 31 years

// Limits of a script, far above any real session (a person at ten keys a
// second types a million keys in more than a day): its text in bytes, and its
// keys once repeats are expanded (a character or a named key is one key).
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;
inline constexpr std::int64_t kMaxScriptKeys = 1000000;

// Throws KeyScriptError, whose message quotes the script escaped and
// shortened. Consecutive waits add up; a wait at the end of the script, with
// no key after it, has no effect.
KeyScript parse_key_script(std::string_view text);

// The script text that parses back to `keys`: named keys by their names
// ({space} for a space), runs of one named key without waits as {NAME*N},
// and a key's wait as {wait N} before it.
std::string format_key_script(const KeyScript& keys);

}  // namespace qm
