// SPDX-License-Identifier: GPL-3.0-or-later
// qm-replay: runs the program headless with a scripted keyboard and a virtual
// clock, and writes its call trace, text transcript and final screen.
//
// Exit status: the program's exit code when it ends; 0 when it waits for a key
// after the script is used up; 3 at the virtual time limit; 2 for a usage
// error; 4 for an internal error.
#include <signal.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apps/cli.h"
#include "apps/translations.h"
#include "platform/gif/gif.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/headless/stop_signals.h"
#include "platform/png/png.h"
#include "platform/runtime.h"
#include "platform/stream_lines.h"
#include "shell/program.h"

namespace {

using namespace qm::cli;

// Turns the command line into Options, plays the key script through a Runtime on a headless
// backend, then completes the outputs and turns the way the run ended into an exit status.
// Parsing, checking and opening come before the backend exists; trouble there travels as
// UsageError or Answered, which run itself catches. Afterwards the PNG, GIF, trace and transcript
// are completed in that order, and the first failure is the one reported. A failed output outranks
// a stop signal, a signal outranks a closed standard output, and those outrank the run's own
// result.
constexpr int kExitTimeLimit = 3;

constexpr const char* kUsage =
    "usage: qm-replay [options]\n"
    "Runs the program with a scripted keyboard and a virtual clock.\n"
    "  --adapter vga|ega|cga|herc|none  adapter that detection finds (default vga)\n"
    "  --language de|fr|es|en  language of the texts (default: from LC_ALL,\n"
    "                       LC_MESSAGES or LANG; English where none names one)\n"
    "  --keys TEXT          key script\n"
    "  --keys-file FILE     key script from a file (line breaks are ignored)\n"
    "  --chapter NAME       the key script of a named moment ('--chapter list' names them)\n"
    "  --trace FILE         call trace ('-' is standard output)\n"
    "  --trace-ops LIST     comma-separated operations to trace (default: all but PutPixel)\n"
    "  --png FILE           the screen when the run stops, as a PNG image\n"
    "                       (none if graphics mode was never entered)\n"
    "  --transcript FILE    text pages as drawn ('-' is standard output)\n"
    "  --gif FILE           the run as an animated GIF (its last frame is the --png screen)\n"
    "  --gif-from N         the GIF starts N ms into the run (default 0)\n"
    "  --max-ms N           virtual time limit in ms (default 3600000)\n"
    "  -h, --help           print this and exit\n"
    "  --version            print the version and exit\n"
    "Key script: characters are keys; {{ is '{'; {enter} {space} {esc} {bs} {tab}\n"
    "{up} {down} {left} {right} {home} {end} {pgup} {pgdn} {ins} {del} {f1}..{f10};\n"
    "{NAME*N} repeats a named key; {wait N} makes the next key come N ms after the\n"
    "previous one was read.\n"
    "An option given twice takes its last value; so do --keys, --keys-file and --chapter.\n";

// The usage, with the script's limits from where they are set.
std::string usage() {
  return std::string(kUsage) + "A script holds at most " + std::to_string(qm::kMaxScriptBytes) + " bytes and " +
         std::to_string(qm::kMaxScriptKeys) + " keys (repeats counted).\n";
}

// parse_trace_ops compares with these names whole and case-sensitively, so "line" is refused where
// "Line" is taken. An operation traced under a name absent here could not be selected.
constexpr const char* kTraceOps[] = {
    "RegisterBGIdriver", "RegisterBGIfont", "InitGraph", "CloseGraph",     "DetectGraph", "GraphResult",
    "SetViewPort",       "ClearViewPort",   "ClearDevice", "SetColor",     "SetBkColor",  "SetWriteMode",
    "SetLineStyle",      "SetFillStyle",    "SetTextStyle", "SetUserCharSize", "SetTextJustify", "Line",
    "Rectangle",         "Bar",             "Circle",      "PutPixel",     "OutTextXY",   "GetImage",
    "PutImage",          "Sound",           "NoSound",     "Delay",        "ReadKey",     "KeyPressed",
    "ReadLn",            "WriteLn"};

struct Options {
  qm::Adapter adapter = qm::Adapter::VGA;
  // Worked out whenever an Options is made, so the environment is consulted first and --language
  // then replaces its answer.
  std::string language = language_from_environment();
  // --keys, --keys-file and --chapter all write here, which is why the last one wins. Without any
  // of them the script is empty.
  ScriptSource keys;
  std::optional<std::string> trace, png, transcript, gif;
  // Empty means --trace-ops was not given: parse_trace_ops refuses a list that yields no name, so
  // the two cases can't be confused.
  std::set<std::string> trace_ops;
  // One hour of virtual time.
  std::int64_t max_ms = 3600000;
  std::int64_t gif_from_ms = 0;
};

// Splits at commas and skips empty items, so "Line,,Bar," gives Line and Bar. Spaces are not
// trimmed: "Line, Bar" fails on " Bar". The set drops repeats.
std::set<std::string> parse_trace_ops(const std::string& list) {
  std::set<std::string> ops;
  std::size_t start = 0;
  // start may equal the size, after a trailing comma or for an empty list; substr then gives an
  // empty item. With "Line", comma becomes 4 and start 5, which ends the loop.
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string op = list.substr(start, comma - start);
    if (!op.empty()) {
      bool known = false;
      for (const char* k : kTraceOps) known = known || op == k;
      if (!known) throw UsageError{"unknown operation " + quoted(op) + " in --trace-ops"};
      ops.insert(op);
    }
    start = comma + 1;
  }
  // Reached by lists such as "" or ",", which name nothing.
  if (ops.empty()) throw UsageError{"--trace-ops needs at least one operation name"};
  return ops;
}

// Accepts digits only, from first to last. "12x" fails because from_chars stops before the x, "-5"
// because it is negative, and a number too big for 64 bits through ec. The option name is used for
// the message alone.
std::int64_t parse_ms(const char* option, const std::string& s) {
  std::int64_t v = -1;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0 || v > qm::kMaxWaitMs) {
    throw UsageError{std::string(option) + " needs a whole number of ms from 0 to " + std::to_string(qm::kMaxWaitMs) +
                     ", not " + quoted(s)};
  }
  return v;
}

// Works strictly from left to right and stops at the first --help, --version or error, so whatever
// follows is not looked at. An option that needs a value takes the next argument even if it begins
// with dashes: "--trace --png" traces to a file named --png.
Options parse_args(int argc, char** argv) {
  Options o;
  Args a(argc, argv);
  while (a.next()) {
    const std::string& arg = a.name();
    if (is_help(arg)) {
      std::cout << usage();
      throw Answered{};
    } else if (arg == "--version") {
      std::cout << "qm-replay " << kVersion << '\n';
      throw Answered{};
    } else if (arg == "--adapter") {
      o.adapter = parse_adapter(a.value());
    } else if (arg == "--language") {
      o.language = parse_language(a.value());
    } else if (arg == "--keys") {
      o.keys.set_text(a.value());
    } else if (arg == "--keys-file") {
      // The file is read at once, so an unreadable one is an error even when a later --keys would
      // have replaced it.
      o.keys.read_file(a.value());
    } else if (arg == "--chapter") {
      o.keys.set_text(chapter_keys(a.value()));
    } else if (arg == "--trace") {
      o.trace = a.value();
    } else if (arg == "--trace-ops") {
      o.trace_ops = parse_trace_ops(a.value());
    } else if (arg == "--png") {
      o.png = a.value();
    } else if (arg == "--transcript") {
      o.transcript = a.value();
    } else if (arg == "--gif") {
      o.gif = a.value();
    } else if (arg == "--gif-from") {
      o.gif_from_ms = parse_ms("--gif-from", a.value());
    } else if (arg == "--max-ms") {
      o.max_ms = parse_ms("--max-ms", a.value());
    } else {
      a.unknown();
    }
  }
  return o;
}

// Usage errors and answered requests become exit statuses here; other exceptions pass to
// guarded_main, which returns 4.
int run(int argc, char** argv) {
  Options o;
  qm::KeyScript keys;
  std::unique_ptr<Output> trace, transcript, gif;
  try {
    o = parse_args(argc, argv);
    // A malformed script is found before an output is opened, so existing files are still
    // untouched.
    keys = o.keys.parse();
    // Nothing is written before every output has been checked.
    check_outputs({{"--trace", o.trace},
                   {"--png", o.png, false},
                   {"--transcript", o.transcript},
                   {"--gif", o.gif}},
                  {{"--keys-file", o.keys.file}});
    // The PNG has no Output: write_png makes it in one go after the run, and "-" is an ordinary
    // file name for it.
    trace = std::make_unique<Output>(o.trace);
    transcript = std::make_unique<Output>(o.transcript);
    gif = std::make_unique<Output>(o.gif);
    trace->open();
    transcript->open();
    gif->open();
  } catch (const UsageError& e) {
    return usage_error("qm-replay", e.message);
  } catch (const Answered&) {
    return answered("qm-replay");
  }

  // From here a stop signal ends the run at the next call, outputs whole.
  const qm::StopSignals stop_signals;
  qm::HeadlessBackend backend(std::move(keys), o.adapter, o.max_ms, std::cout);
  qm::RunOptions options;
  // options keeps plain pointers to these, so they are declared before the Runtime and outlive it.
  // They stay empty for outputs not asked for.
  std::optional<qm::StreamLines> trace_lines, transcript_lines;
  if (trace->stream()) options.trace = &trace_lines.emplace(*trace->stream());
  options.trace_ops = o.trace_ops;
  options.language = o.language;
  options.texts = qm::CompiledTexts(o.language);
  if (transcript->stream()) options.transcript = &transcript_lines.emplace(*transcript->stream());
  std::unique_ptr<qm::GifRecorder> recorder;
  std::unique_ptr<qm::GifRecordingBackend> recording;
  if (gif->stream()) {
    // From milliseconds to microseconds: --gif-from 250 becomes 250000.
    recorder = std::make_unique<qm::GifRecorder>(*gif->stream(), o.gif_from_ms * 1000);
    recording = std::make_unique<qm::GifRecordingBackend>(backend, *recorder);
  }
  // With a GIF the runtime talks to the recording backend, which was given the headless one. The
  // cast gives both arms of the conditional one type.
  qm::Runtime rt(recording ? static_cast<qm::Backend&>(*recording) : backend, options);
  const qm::RunResult r = rt.run(qm::QuantaMirage);

  std::string failure;
  const qm::Frame frame = rt.frame();
  // A frame without size means graphics mode was never entered, so there is no screen to save.
  const bool drawn = frame.width > 0 && frame.height > 0;
  if (o.png && drawn) {
    std::string error;
    if (!qm::write_png(*o.png, frame, &error)) failure = "cannot write PNG " + error;
  }
  std::string error;
  if (recorder) {
    // The recorder is finished before its frames are counted. A GIF that failed or has no frames
    // is discarded, which leaves an older file of that name as it was; otherwise gif->finish
    // completes it. The stream's error must be read before discard, which drops the stream.
    if (!recorder->finish(frame, &error)) {
      // A failed write's reason, else the encoder's; a broken GIF is never kept.
      const int e = gif->stream() ? qm::stream_error(gif->stream()->rdbuf()) : 0;
      if (failure.empty()) failure = "cannot write GIF " + escaped(*o.gif) + ": " + (e ? std::strerror(e) : error);
      gif->discard();
    } else if (recorder->frames() == 0) {
      gif->discard();
    } else if (!gif->finish(&error) && failure.empty()) {
      failure = "cannot write GIF " + error;
    }
  }
  // finish stands first in the condition so that it runs even after an earlier failure. With the
  // operands swapped, a failed PNG would leave the trace and transcript unfinished.
  if (!trace->finish(&error) && failure.empty()) failure = "error writing trace " + error;
  if (!transcript->finish(&error) && failure.empty()) failure = "error writing transcript " + error;
  std::cout.flush();
  // Only EPIPE counts as closed. Output::finish doesn't call it a loss either, so it leaves
  // failure empty.
  const bool stdout_closed = std::cout.fail() && qm::stream_error(std::cout.rdbuf()) == EPIPE;
  // These are notes, not failures: the exit status stays that of the run.
  if (!drawn && (o.png || recorder)) {
    std::cerr << "qm-replay: no " << (o.png && recorder ? "PNG or GIF" : o.png ? "PNG" : "GIF")
              << " written: the program never entered graphics mode\n";
  } else if (recorder && recorder->frames() == 0) {
    std::cerr << "qm-replay: no GIF written: the run stopped before --gif-from\n";
  }
  if (!failure.empty()) {
    std::cerr << "qm-replay: " << failure << '\n';
    return kExitInternal;
  }

  const std::int64_t t = r.now_us / 1000;
  // The shell's convention for signals: SIGINT, 2, gives 130. sigabbrev_np returns "INT" without
  // the prefix, so the message adds "SIG".
  if (const int sig = qm::StopSignals::caught()) {
    std::cerr << "qm-replay: stopped by signal " << sig << " (SIG" << sigabbrev_np(sig) << ") at " << t << " ms\n";
    return 128 + sig;
  }
  // Nobody reads standard output any more: the run ends quietly, as a
  // pipeline's reader that has seen enough expects.
  if (stdout_closed) return 128 + SIGPIPE;
  switch (r.how) {
    case qm::RunResult::Waiting:
      std::cerr << "qm-replay: waiting for a key after " << backend.keys_read() << " keys at " << t << " ms\n";
      return 0;
    case qm::RunResult::Ended:
      std::cerr << "qm-replay: program ended with exit code " << r.exit_code << " at " << t << " ms\n";
      // Passed on unchanged, so if the program itself ends with 3, only the message tells that
      // from the time limit.
      return r.exit_code;
    case qm::RunResult::TimeLimit:
      std::cerr << "qm-replay: virtual time limit at " << t << " ms\n";
      return kExitTimeLimit;
    // Not an expected end for a headless run; it leaves the switch for the internal error below.
    case qm::RunResult::Closed:
      break;
  }
  std::cerr << "qm-replay: internal error: run closed unexpectedly at " << t << " ms\n";
  return kExitInternal;
}

}  // namespace

// sync_with_stdio has to come before the first output to take effect. standard_output outlives
// guarded_main, so the messages and flushes there still go through its buffer.
int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const StandardOutput standard_output;
  return guarded_main("qm-replay", [&] { return run(argc, argv); });
}
