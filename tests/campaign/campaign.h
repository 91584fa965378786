// SPDX-License-Identifier: GPL-3.0-or-later
// Runs of the whole program from start-up with a scripted keyboard, checked
// against bounds of virtual time and of platform operations; random key
// scripts for them; and the byte encoding of scripts that the fuzzer uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/runtime.h"

namespace qm::campaign {

// Every key a keyboard gives the program, as key-script text: the printable
// characters ("{{" for '{'), the named control keys and the extended keys.
const std::vector<std::string>& AllKeys();

struct Limits {
  // Virtual time a run may take beyond the waits its script asks for.
  std::int64_t slack_ms = 3600000;
  // Platform operations a run may make.
  std::int64_t max_ops = 50000000;
};

struct Outcome {
  Adapter adapter = Adapter::VGA;
  RunResult::How how = RunResult::Ended;
  int exit_code = 0;
  std::int64_t now_us = 0;
  std::int64_t ops = 0;
  int keys_read = 0;
  std::int64_t max_ms = 0;  // the run's time bound
  bool op_limit = false;    // stopped by the operation bound
  std::string error;        // an exception that escaped the program

  bool passed() const;
  std::string describe() const;  // how the run stopped, in words
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

// The run's virtual time bound: the script's waits plus the slack.
std::int64_t TimeBound(std::string_view script, const Limits& limits);

// Runs the program from start-up over the headless back end with `script`.
// Throws KeyScriptError for a malformed script.
Outcome Run(std::string_view script, Adapter adapter, const Limits& limits);

// The keys of a well-formed script, each as script text with the waits
// before it ("{name*N}" gives N keys); their concatenation is the script.
std::vector<std::string> ScriptKeys(std::string_view script);

// A script and the adapter to run it with.
struct ScriptRun {
  std::string script;
  Adapter adapter = Adapter::VGA;
};
// The random run of a seed.
ScriptRun MakeRandomRun(std::uint64_t seed);

// Fuzzer input to a run; every input is a valid one. The first byte picks
// the adapter (modulo 4: VGA, EGA, CGA, VGA). After it a byte below 0x80 is a
// key of AllKeys() (modulo their number), and a byte from 0x80 on with the
// byte after it is a wait of ((b & 0x7F) << 8 | next) ms.
ScriptRun DecodeBytes(const std::uint8_t* data, std::size_t size);
// A run as fuzzer input: the inverse of DecodeBytes, up to the spelling of
// the script (keys no keyboard gives are left out). Throws KeyScriptError
// for a malformed script.
std::vector<std::uint8_t> EncodeScript(std::string_view script, Adapter adapter);

const char* AdapterName(Adapter a);
// A qm-replay command line that replays the run.
std::string ReplayCommand(std::string_view script, Adapter adapter, std::int64_t max_ms);
// `s` quoted for a POSIX shell.
std::string ShellQuote(std::string_view s);

}  // namespace qm::campaign
