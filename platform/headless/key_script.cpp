// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/key_script.h"

#include <array>
#include <cctype>
#include <charconv>

#include "platform/quoted.h"

namespace qm {

namespace {

// Turns script text into key entries and back, with kNames as the one table for both directions.
// Parser walks the text once, keeps a wait pending until the next key takes it, and throws at the
// first construct it can't accept. format_key_script goes the other way: named_at recognises one
// key at a time, and equal neighbours are folded into a repeat.
struct NamedKey {
  std::string_view name;
  std::uint8_t code;
  // Tells apart codes that mean two things: 72 is the character 'H' when false and the up key when
  // true.
  bool extended;
};

constexpr std::array<NamedKey, 25> kNames = {{
    {"enter", 13, false}, {"space", 32, false}, {"esc", 27, false},  {"bs", 8, false},
    {"tab", 9, false},    {"up", 72, true},     {"down", 80, true},  {"left", 75, true},
    {"right", 77, true},  {"home", 71, true},   {"end", 79, true},   {"pgup", 73, true},
    {"pgdn", 81, true},   {"ins", 82, true},    {"del", 83, true},   {"f1", 59, true},
    {"f2", 60, true},     {"f3", 61, true},     {"f4", 62, true},    {"f5", 63, true},
    {"f6", 64, true},     {"f7", 65, true},     {"f8", 66, true},    {"f9", 67, true},
    {"f10", 68, true},
}};

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

const NamedKey* find_name(std::string_view name) {
  const std::string l = lower(name);
  for (const NamedKey& k : kNames) {
    if (k.name == l) return &k;
  }
  return nullptr;
}

// A decimal count in [0, max]: digits only, no sign, no blanks.
std::optional<std::int64_t> parse_count(std::string_view s, std::int64_t max) {
  if (s.empty()) return std::nullopt;
  // from_chars would accept a leading minus sign, so the digits are checked first.
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // A number too large for 64 bits comes back as an error in ec, so it is refused like one above
  // max.
  if (ec != std::errc() || end != s.data() + s.size() || v > max) return std::nullopt;
  return v;
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  KeyScript run() {
    if (text_.size() > kMaxScriptBytes) {
      throw KeyScriptError(kMaxScriptBytes, "longer than the limit of " + std::to_string(kMaxScriptBytes) + " bytes");
    }
    std::size_t i = 0;
    while (i < text_.size()) {
      const char c = text_[i];
      // A '}' outside braces also lands here and is an ordinary character key.
      if (c != '{') {
        count(i, 1);
        push(static_cast<std::uint8_t>(c), false);
        ++i;
        continue;
      }
      // Tested before the search for '}', so "{{up}" is the four keys '{', 'u', 'p' and '}', not a
      // named key.
      if (i + 1 < text_.size() && text_[i + 1] == '{') {
        count(i, 1);
        push('{', false);
        i += 2;
        continue;
      }
      const std::size_t close = text_.find('}', i + 1);
      if (close == std::string_view::npos) throw KeyScriptError(i, "unterminated \"{\"");
      braced(i, text_.substr(i + 1, close - i - 1));
      i = close + 1;
    }
    return std::move(keys_);
  }

 private:
  void braced(std::size_t at, std::string_view body) {
    // Quoted escaped and shortened: the body may hold anything.
    std::string whole;  // built by appends: GCC 12 misreports "{" + string at -O3
    const std::string shown = escaped(body);
    whole.reserve(shown.size() + 2);
    whole.append(1, '{').append(shown).append(1, '}');
    // The character after "wait" must end the word, so "{waiting}" goes on to be refused as an
    // unknown key name, while "{wait*3}" is reported as a malformed wait.
    if (lower(body.substr(0, 4)) == "wait" && (body.size() == 4 || body[4] == ' ' || body[4] == '*')) {
      const auto ms = body.size() > 5 && body[4] == ' ' ? parse_count(body.substr(5), kMaxWaitMs)
                                                         : std::nullopt;
      if (!ms) throw KeyScriptError(at, "malformed " + whole + ", expected {wait N} with N a whole number of ms");
      // "{wait 100}{wait 50}a" gives 'a' a wait of 150. The sum can't overflow, since both the old
      // total and the new N are at most kMaxWaitMs.
      pending_wait_ = pending_wait_.value_or(0) + *ms;
      if (*pending_wait_ > kMaxWaitMs) throw KeyScriptError(at, "wait too long in " + whole);
      return;
    }
    std::int64_t repeat = 1;
    std::string_view name = body;
    // The first star splits the body, so "{up*2*3}" leaves "2*3" as the count, which parse_count
    // refuses.
    if (const std::size_t star = body.find('*'); star != std::string_view::npos) {
      name = body.substr(0, star);
      const auto n = parse_count(body.substr(star + 1), kMaxKeyRepeat);
      if (!n || *n < 1) {
        throw KeyScriptError(at, "malformed " + whole + ", expected {NAME*N} with N from 1 to " +
                                     std::to_string(kMaxKeyRepeat));
      }
      repeat = *n;
    }
    const NamedKey* key = find_name(name);
    if (!key) throw KeyScriptError(at, "unknown key name " + whole);
    // Counted before the loop, so a repeat over the limit throws before any of its entries is
    // stored. An extended key counts once here though it adds two entries.
    count(at, repeat);
    for (std::int64_t r = 0; r < repeat; ++r) {
      if (key->extended) {
        push(0, false);
        push(key->code, true);
      } else {
        push(key->code, false);
      }
    }
  }

  // Counts n more keys from the construct at `at`, within the limit.
  void count(std::size_t at, std::int64_t n) {
    keys_counted_ += n;
    if (keys_counted_ > kMaxScriptKeys) {
      throw KeyScriptError(at, "more than the limit of " + std::to_string(kMaxScriptKeys) +
                                   " keys (repeats counted)");
    }
  }

  void push(std::uint8_t code, bool scan) {
    ScriptKey k;
    k.code = code;
    k.scan = scan;
    // The wait belongs to the first half of an extended key and is used up there: in "{wait
    // 50}{up*3}" only the first press waits.
    if (!scan) {
      k.wait_ms = pending_wait_;
      pending_wait_.reset();
    }
    keys_.push_back(k);
  }

  std::string_view text_;
  KeyScript keys_;
  std::optional<std::int64_t> pending_wait_;
  std::int64_t keys_counted_ = 0;
};

}  // namespace

KeyScript parse_key_script(std::string_view text) { return Parser(text).run(); }

namespace {

// The name of the key that starts at keys[i] and how many entries it takes
// (an extended key is two); no name: a character key.
const NamedKey* named_at(const KeyScript& keys, std::size_t i, std::size_t& entries) {
  entries = 1;
  const ScriptKey& k = keys[i];
  // Both halves must be present. If the scan code isn't in kNames, entries stays 1 and the caller
  // moves on by one entry.
  if (k.code == 0 && i + 1 < keys.size() && keys[i + 1].scan) {
    for (const NamedKey& n : kNames) {
      if (n.extended && n.code == keys[i + 1].code) {
        entries = 2;
        return &n;
      }
    }
    return nullptr;
  }
  for (const NamedKey& n : kNames) {
    if (!n.extended && n.code == k.code) return &n;
  }
  return nullptr;
}

}  // namespace

std::string format_key_script(const KeyScript& keys) {
  std::string out;
  std::size_t i = 0;
  while (i < keys.size()) {
    const ScriptKey& k = keys[i];
    if (k.wait_ms) out += "{wait " + std::to_string(*k.wait_ms) + "}";
    std::size_t entries = 1;
    const NamedKey* name = named_at(keys, i, entries);
    if (!name) {
      // A lone half of an extended key has no name: it goes as its byte.
      if (k.code == '{') out += "{{";
      else out += static_cast<char>(k.code);
      ++i;
      continue;
    }
    // Later presses of the same key, typed ahead, join it as a repeat.
    std::int64_t repeat = 1;
    std::size_t next = i + entries;
    // A key with its own wait starts a new group, since a repeat has no place for that wait. The
    // cap keeps the count within what the parser accepts; further presses go into another group.
    while (next < keys.size() && repeat < kMaxKeyRepeat && !keys[next].wait_ms) {
      std::size_t e = 1;
      // Both pointers come from kNames, so comparing addresses compares keys. On a mismatch next
      // stays put, and that key starts the next round.
      if (named_at(keys, next, e) != name) break;
      ++repeat;
      next += e;
    }
    out.append(1, '{').append(name->name);
    if (repeat > 1) out += "*" + std::to_string(repeat);
    out += '}';
    i = next;
  }
  return out;
}

}  // namespace qm
