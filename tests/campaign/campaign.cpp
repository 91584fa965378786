// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/campaign/campaign.h"

#include <algorithm>
#include <exception>
#include <sstream>

#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "shell/program.h"
#include "tests/campaign/tour.h"

namespace qm::campaign {

namespace {

// The extended keys by name, in key-script spelling, with their scan codes.
struct Extended {
  const char* name;
  std::uint8_t scan;
};
// The order is part of the byte encoding: entry i is key 95 + 4 + i of AllKeys(), so {up} is 99.
// Reordering changes what already encoded inputs mean.
constexpr Extended kExtended[] = {
    {"{up}", 72},   {"{down}", 80}, {"{left}", 75}, {"{right}", 77}, {"{home}", 71},
    {"{end}", 79},  {"{pgup}", 73}, {"{pgdn}", 81}, {"{ins}", 82},   {"{del}", 83},
    {"{f1}", 59},   {"{f2}", 60},   {"{f3}", 61},   {"{f4}", 62},    {"{f5}", 63},
    {"{f6}", 64},   {"{f7}", 65},   {"{f8}", 66},   {"{f9}", 67},    {"{f10}", 68},
};

// Control keys a keyboard gives as a plain code.
struct Control {
  const char* name;
  std::uint8_t code;
};
// These take indexes 95 to 98, so adding one here shifts every extended key.
constexpr Control kControls[] = {{"{enter}", 13}, {"{esc}", 27}, {"{bs}", 8}, {"{tab}", 9}};

// Builds 95 printable keys, then 4 control keys, then 20 extended ones, 119 in all. KeyIndex
// computes positions from this layout, and the byte encoding needs the total to stay at or below
// 128.
std::vector<std::string> BuildAllKeys() {
  std::vector<std::string> keys;
  for (int c = 32; c < 127; ++c) {
    if (c == ' ') {
      keys.emplace_back("{space}");
    } else if (c == '{') {
      // A single brace would open a named key, so the literal one is doubled.
      keys.emplace_back("{{");
    } else {
      keys.emplace_back(1, static_cast<char>(c));
    }
  }
  for (const Control& k : kControls) keys.emplace_back(k.name);
  for (const Extended& k : kExtended) keys.emplace_back(k.name);
  return keys;
}

// The key of AllKeys() that a script entry (and, for an extended key, the
// entry after it) stands for; -1 for none.
int KeyIndex(std::uint8_t code, bool extended, std::uint8_t scan) {
  if (extended) {
    for (std::size_t i = 0; i < std::size(kExtended); ++i)
      if (kExtended[i].scan == scan) return static_cast<int>(95 + std::size(kControls) + i);
    return -1;
  }
  // Printable keys sit at their code less 32, so 'A' (65) is key 33.
  if (code >= 32 && code < 127) return code - 32;
  for (std::size_t i = 0; i < std::size(kControls); ++i)
    if (kControls[i].code == code) return static_cast<int>(95 + i);
  return -1;
}

// Keys that move the program on, weighted by how often a random run presses
// them: the continue keys and the arrows most, the menu choices next.
struct Weighted {
  const char* key;
  int weight;
};
// The weights add up to 89, so without quit keys {enter} is 20 picks in 89.
constexpr Weighted kMoving[] = {
    {"{enter}", 20}, {"{space}", 10}, {"{right}", 16}, {"R", 4}, {"r", 2}, {"{up}", 7},
    {"{down}", 2},   {"{left}", 2},   {"1", 4},        {"2", 4}, {"3", 3}, {"4", 3},
    {"A", 3},        {"a", 2},        {"B", 3},        {"b", 2}, {"C", 1}, {"c", 1},
};

}  // namespace

// Cuts the script into tokens and holds waits back until the next key, which they are then put in
// front of.
std::vector<std::string> ScriptKeys(std::string_view script) {
  std::vector<std::string> keys;
  std::string waits;
  for (std::size_t i = 0; i < script.size();) {
    std::string token;
    if (script[i] != '{') {
      token = std::string(1, script[i++]);
    } else if (i + 1 < script.size() && script[i + 1] == '{') {
      token = "{{";
      i += 2;
    } else {
      // Without a closing brace the token runs to the end of the script, and the loop ends.
      const std::size_t close = std::min(script.find('}', i), script.size() - 1);
      token = std::string(script.substr(i, close - i + 1));
      i = close + 1;
    }
    if (token.rfind("{wait ", 0) == 0) {
      waits += token;
      continue;
    }
    int count = 1;
    // The checks on size and brace keep a plain "*" key from being read as a repeat. For "{up*3}",
    // stoi stops at the brace and gives 3, and the token becomes "{up}".
    if (const std::size_t star = token.find('*'); token.size() > 2 && token[0] == '{' && star != std::string::npos) {
      count = std::stoi(token.substr(star + 1));
      token = token.substr(0, star) + "}";
    }
    // Only the first repeat carries the waits: "{wait 50}{up*2}" gives "{wait 50}{up}" and "{up}".
    for (int n = 0; n < count; ++n) keys.push_back((n == 0 ? waits : "") + token);
    waits.clear();
  }
  return keys;
}

const std::vector<std::string>& AllKeys() {
  static const std::vector<std::string> keys = BuildAllKeys();
  return keys;
}

// Running out of keys while the program waits for one is a normal finish. Reaching a bound or
// being closed fails, and an escaped exception fails first, because it leaves the other result
// fields at their defaults.
bool Outcome::passed() const {
  if (!error.empty()) return false;
  if (how == RunResult::Waiting) return true;
  // Without a graphics adapter the start-up fails with exit code 1.
  const bool graphics = adapter == Adapter::VGA || adapter == Adapter::EGA || adapter == Adapter::CGA;
  return how == RunResult::Ended && exit_code == (graphics ? 0 : 1);
}

std::string Outcome::describe() const {
  std::ostringstream s;
  if (!error.empty()) {
    s << "exception from the program: " << error;
  } else {
    switch (how) {
      case RunResult::Waiting: s << "waiting for a key"; break;
      case RunResult::Ended: s << "program ended with exit code " << exit_code; break;
      case RunResult::TimeLimit:
        // Both bounds arrive as TimeLimit, and op_limit tells them apart.
        s << (op_limit ? "operation bound reached" : "virtual time bound reached (" + std::to_string(max_ms) + " ms)");
        break;
      case RunResult::Closed: s << "closed"; break;
    }
  }
  s << " after " << keys_read << " keys at " << now_us / 1000 << " ms, " << ops << " operations";
  return s.str();
}

// With the default slack, a script whose waits total 500 ms gets 3600500 ms, unless kMaxWaitMs is
// lower.
std::int64_t TimeBound(std::string_view script, const Limits& limits) {
  std::int64_t waits = 0;
  for (const ScriptKey& k : parse_key_script(script)) waits += k.wait_ms.value_or(0);
  return std::min(waits + limits.slack_ms, kMaxWaitMs);
}

Outcome Run(std::string_view script, Adapter adapter, const Limits& limits) {
  // Parsed outside the try block, so a malformed script throws to the caller and is not recorded
  // as a failure of the program.
  KeyScript keys = parse_key_script(script);
  Outcome o;
  o.adapter = adapter;
  o.max_ms = TimeBound(script, limits);
  std::ostringstream out;
  HeadlessBackend backend(std::move(keys), adapter, o.max_ms, out);
  RunOptions options;
  options.max_ops = limits.max_ops;
  Runtime rt(backend, options);
  try {
    const RunResult r = rt.run(QuantaMirage);
    o.how = r.how;
    o.exit_code = r.exit_code;
  } catch (const std::exception& e) {
    o.error = e.what();
  } catch (...) {
    o.error = "unknown exception";
  }
  // Read after the try block so that a run ended by an exception also reports its time, operations
  // and keys.
  o.now_us = rt.now_us();
  o.ops = rt.ops();
  o.keys_read = backend.keys_read();
  // A count equal to the limit is not over it, and a limit of 0 never sets the flag.
  o.op_limit = limits.max_ops > 0 && o.ops > limits.max_ops;
  return o;
}

// Every choice comes from one engine in a fixed order, so adding or moving a draw changes what a
// seed produces. The standard distributions are implementation-defined, so a seed may also give
// another script under another standard library; keep the script itself to reproduce a run.
ScriptRun MakeRandomRun(std::uint64_t seed) {
  std::mt19937_64 rng(seed);
  auto uniform = [&](std::int64_t lo, std::int64_t hi) {
    return std::uniform_int_distribution<std::int64_t>(lo, hi)(rng);
  };
  auto chance = [&](double p) { return std::uniform_real_distribution<double>(0, 1)(rng) < p; };

  ScriptRun run;
  const int a = static_cast<int>(uniform(0, 9));
  // Mostly the two display classes; now and then a start-up failure (an
  // adapter without the graphics mode, or none).
  run.adapter = a < 5   ? Adapter::VGA
                : a < 7 ? Adapter::EGA
                : a < 9 ? Adapter::CGA
                        : (chance(0.5) ? Adapter::CGA : chance(0.5) ? Adapter::Herc : Adapter::None);

  // Half the runs first follow a menu path of the tour up to a random key,
  // so that the random keys also meet the states deep in each path.
  if (chance(0.5)) {
    static const std::vector<TourPath> tour = Tour();
    const TourPath& path = tour[static_cast<std::size_t>(uniform(0, static_cast<std::int64_t>(tour.size()) - 1))];
    const std::vector<std::string> keys = ScriptKeys(path.keys);
    // The cut can be 0, adding nothing, or the full size, keeping the whole path.
    const auto cut = static_cast<std::size_t>(uniform(0, static_cast<std::int64_t>(keys.size())));
    for (std::size_t i = 0; i < cut; ++i) run.script += keys[i];
    // Replaces the adapter drawn above with the one the path names.
    run.adapter = path.adapter;
  }

  // Each run has its own character: how long, how often it waits between
  // keys and for how long, how often it quits and how often it presses any
  // key at all.
  const int len_class = static_cast<int>(uniform(0, 9));
  // Counts keys added after any tour prefix: four runs in ten are short, four medium and two long.
  const std::int64_t length = len_class < 4 ? uniform(1, 40) : len_class < 8 ? uniform(40, 200) : uniform(200, 800);
  static constexpr double kWaitChance[] = {0.0, 0.05, 0.2, 0.5, 0.9};
  const double wait_p = kWaitChance[uniform(0, 4)];
  const int wait_scale = static_cast<int>(uniform(0, 2));  // short, mixed, long gaps
  static constexpr int kQuitWeight[] = {0, 1, 3};
  const int quit_w = kQuitWeight[uniform(0, 2)];
  static constexpr double kAnyChance[] = {0.02, 0.12, 0.4};
  const double any_p = kAnyChance[uniform(0, 2)];

  // Q and q each get quit_w places at the low end of the range. With quit_w 3 the total is 95:
  // picks 0 to 2 give Q, 3 to 5 give q, and the rest go to kMoving.
  int total = quit_w * 2;
  for (const Weighted& w : kMoving) total += w.weight;
  const auto& all = AllKeys();
  for (std::int64_t i = 0; i < length; ++i) {
    if (chance(wait_p)) {
      std::int64_t ms;
      const int r = static_cast<int>(uniform(0, 9));
      if (wait_scale == 0 || (wait_scale == 1 && r < 6)) {
        ms = uniform(0, 120);
      } else if (wait_scale == 1 && r < 9) {
        ms = uniform(120, 3000);
      } else {
        ms = uniform(500, 30000);
      }
      run.script += "{wait " + std::to_string(ms) + "}";
    }
    if (chance(any_p)) {
      run.script += all[static_cast<std::size_t>(uniform(0, static_cast<std::int64_t>(all.size()) - 1))];
      continue;
    }
    int pick = static_cast<int>(uniform(0, total - 1));
    if (pick < quit_w * 2) {
      run.script += pick < quit_w ? "Q" : "q";
      continue;
    }
    pick -= quit_w * 2;
    // Walks the weights until the pick falls inside one: 25 passes {enter} (20) and lands at 5 in
    // {space}.
    for (const Weighted& w : kMoving) {
      if (pick < w.weight) {
        run.script += w.key;
        break;
      }
      pick -= w.weight;
    }
  }
  return run;
}

ScriptRun DecodeBytes(const std::uint8_t* data, std::size_t size) {
  static constexpr Adapter kAdapters[] = {Adapter::VGA, Adapter::EGA, Adapter::CGA, Adapter::VGA};
  const auto& all = AllKeys();
  ScriptRun run;
  if (size > 0) run.adapter = kAdapters[data[0] & 3];
  std::string& script = run.script;
  // -1 means no wait is pending, which differs from a wait of 0 that must be written out.
  std::int64_t wait = -1;
  for (std::size_t i = 1; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b < 0x80) {
      if (wait >= 0) script += "{wait " + std::to_string(wait) + "}";
      wait = -1;
      // Bytes 119 to 127 wrap round, so 119 is key 0, {space}.
      script += all[b % all.size()];
      continue;
    }
    const std::int64_t hi = b & 0x7F;
    const std::int64_t lo = i + 1 < size ? data[++i] : 0;
    // Neighbouring waits add up, and the max turns the -1 marker into 0 first. Bytes 0x81 0x2C
    // give 1 << 8 | 44 = 300 ms.
    wait = std::max<std::int64_t>(wait, 0) + (hi << 8 | lo);
  }
  return run;
}

std::vector<std::uint8_t> EncodeScript(std::string_view script, Adapter adapter) {
  const KeyScript keys = parse_key_script(script);
  std::vector<std::uint8_t> bytes;
  bytes.push_back(adapter == Adapter::EGA ? 1 : adapter == Adapter::CGA ? 2 : 0);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const ScriptKey& k = keys[i];
    // An extended key takes two entries: a code of 0, then one marked scan whose code is the scan
    // code.
    const bool extended = k.code == 0 && i + 1 < keys.size() && keys[i + 1].scan;
    const int index = KeyIndex(k.code, extended, extended ? keys[i + 1].code : 0);
    // Must come before the skip below, or the second entry would be read as a key of its own: scan
    // code 72 would become 'H'.
    if (extended) ++i;
    if (index < 0) continue;
    for (std::int64_t w = k.wait_ms.value_or(0); w > 0;) {
      // A pair of bytes holds at most 32767 ms, so 40000 is written as 32767 and 7233, which
      // DecodeBytes adds together again.
      const std::int64_t part = std::min<std::int64_t>(w, 0x7FFF);
      bytes.push_back(static_cast<std::uint8_t>(0x80 | (part >> 8)));
      bytes.push_back(static_cast<std::uint8_t>(part & 0xFF));
      w -= part;
    }
    // The loop writes nothing for 0, so an explicit zero wait gets its own pair to survive
    // decoding.
    if (k.wait_ms && *k.wait_ms == 0) {
      bytes.push_back(0x80);
      bytes.push_back(0);
    }
    bytes.push_back(static_cast<std::uint8_t>(index));
  }
  return bytes;
}

const char* AdapterName(Adapter a) {
  switch (a) {
    case Adapter::VGA: return "vga";
    case Adapter::EGA: return "ega";
    case Adapter::CGA: return "cga";
    case Adapter::Herc: return "herc";
    case Adapter::None: return "none";
  }
  return "vga";
}

// Inside single quotes only the quote itself is special, so each one closes the string, adds an
// escaped quote and reopens it: a'b becomes 'a'\''b'. An empty string gives ''.
std::string ShellQuote(std::string_view s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'') {
      q += "'\\''";
    } else {
      q += c;
    }
  }
  return q + "'";
}

// Passes the time bound explicitly; the operation bound is not part of the command.
std::string ReplayCommand(std::string_view script, Adapter adapter, std::int64_t max_ms) {
  return "qm-replay --adapter " + std::string(AdapterName(adapter)) + " --max-ms " + std::to_string(max_ms) +
         " --keys " + ShellQuote(script);
}

}  // namespace qm::campaign
