// qm-replay: runs the program headless with a scripted keyboard and a virtual
// clock, and writes its call trace, text transcript and final screen.
//
// Exit status: the program's exit code when it ends; 0 when it waits for a key
// after the script is used up; 3 at the virtual time limit; 2 for a usage
// error; 4 for an internal error.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "apps/cli.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/png/png.h"
#include "platform/runtime.h"
#include "shell/program.h"

namespace {

using namespace qm::cli;

constexpr int kExitTimeLimit = 3;

constexpr const char* kUsage =
    "usage: qm-replay [options]\n"
    "Runs the program with a scripted keyboard and a virtual clock.\n"
    "  --adapter vga|ega|cga|herc|none  adapter that detection finds (default vga)\n"
    "  --keys TEXT          key script\n"
    "  --keys-file FILE     key script from a file (line breaks are ignored)\n"
    "  --trace FILE         call trace ('-' is standard output)\n"
    "  --trace-ops LIST     comma-separated operations to trace (default: all but PutPixel)\n"
    "  --png FILE           the screen when the run stops, as a PNG image\n"
    "                       (none if graphics mode was never entered)\n"
    "  --transcript FILE    text pages as drawn ('-' is standard output)\n"
    "  --max-ms N           virtual time limit in ms (default 3600000)\n"
    "  --help, --version    print and exit\n"
    "Key script: characters are keys; {{ is '{'; {enter} {space} {esc} {bs} {tab}\n"
    "{up} {down} {left} {right} {home} {end} {pgup} {pgdn} {ins} {del} {f1}..{f10};\n"
    "{NAME*N} repeats a named key; {wait N} makes the next key come N ms after the\n"
    "previous one was read.\n"
    "An option given twice takes its last value; so do --keys and --keys-file.\n";

constexpr const char* kTraceOps[] = {
    "RegisterBGIdriver", "RegisterBGIfont", "InitGraph", "CloseGraph",     "DetectGraph", "GraphResult",
    "SetViewPort",       "ClearViewPort",   "ClearDevice", "SetColor",     "SetBkColor",  "SetWriteMode",
    "SetLineStyle",      "SetFillStyle",    "SetTextStyle", "SetUserCharSize", "SetTextJustify", "Line",
    "Rectangle",         "Bar",             "Circle",      "PutPixel",     "OutTextXY",   "GetImage",
    "PutImage",          "Sound",           "NoSound",     "Delay",        "ReadKey",     "KeyPressed",
    "ReadLn",            "WriteLn"};

struct Options {
  qm::Adapter adapter = qm::Adapter::VGA;
  std::string keys;
  std::optional<std::string> keys_file;  // the script's file, when it came from one
  std::string keys_file_text;            // that file as read
  std::vector<std::size_t> key_origin;   // file offset of each script character
  std::optional<std::string> trace, png, transcript;
  std::set<std::string> trace_ops;
  std::int64_t max_ms = 3600000;
};

std::set<std::string> parse_trace_ops(const std::string& list) {
  std::set<std::string> ops;
  std::size_t start = 0;
  while (start <= list.size()) {
    std::size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    const std::string op = list.substr(start, comma - start);
    if (!op.empty()) {
      bool known = false;
      for (const char* k : kTraceOps) known = known || op == k;
      if (!known) throw UsageError{"unknown operation \"" + op + "\" in --trace-ops"};
      ops.insert(op);
    }
    start = comma + 1;
  }
  if (ops.empty()) throw UsageError{"--trace-ops needs at least one operation name"};
  return ops;
}

std::int64_t parse_max_ms(const std::string& s) {
  std::int64_t v = -1;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0 || v > qm::kMaxWaitMs) {
    throw UsageError{"--max-ms needs a whole number of ms from 0 to " + std::to_string(qm::kMaxWaitMs) +
                     ", not \"" + s + "\""};
  }
  return v;
}

void read_keys_file(const std::string& path, Options& o) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) throw UsageError{"cannot read keys file " + path + ": " + std::strerror(errno)};
  std::string raw;
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      const int e = errno;
      ::close(fd);
      throw UsageError{"cannot read keys file " + path + ": " + std::strerror(e)};
    }
    raw.append(buf, static_cast<std::size_t>(n));
  }
  ::close(fd);
  o.keys.clear();
  o.key_origin.clear();
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\n' || raw[i] == '\r') continue;
    o.keys += raw[i];
    o.key_origin.push_back(i);
  }
  o.keys_file = path;
  o.keys_file_text = std::move(raw);
}

Options parse_args(int argc, char** argv) {
  Options o;
  Args a(argc, argv);
  while (a.next()) {
    const std::string& arg = a.name();
    if (arg == "--help") {
      std::cout << kUsage;
      throw Answered{};
    } else if (arg == "--version") {
      std::cout << "qm-replay " << kVersion << '\n';
      throw Answered{};
    } else if (arg == "--adapter") {
      o.adapter = parse_adapter(a.value());
    } else if (arg == "--keys") {
      o.keys = a.value();
      o.keys_file.reset();
      o.key_origin.clear();
    } else if (arg == "--keys-file") {
      read_keys_file(a.value(), o);
    } else if (arg == "--trace") {
      o.trace = a.value();
    } else if (arg == "--trace-ops") {
      o.trace_ops = parse_trace_ops(a.value());
    } else if (arg == "--png") {
      o.png = a.value();
    } else if (arg == "--transcript") {
      o.transcript = a.value();
    } else if (arg == "--max-ms") {
      o.max_ms = parse_max_ms(a.value());
    } else {
      a.unknown();
    }
  }
  return o;
}

// Where a key-script error is: a character position in --keys (counting from
// 1), or a line and column in the keys file.
std::string script_position(const Options& o, std::size_t offset) {
  if (!o.keys_file) return "--keys: character " + std::to_string(offset + 1) + " (counting from 1)";
  const std::string& raw = o.keys_file_text;
  const std::size_t at = offset < o.key_origin.size() ? o.key_origin[offset] : raw.size();
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < at && i < raw.size(); ++i) {
    if (raw[i] == '\n') {
      ++line;
      column = 1;
    } else if (raw[i] != '\r') {
      ++column;
    }
  }
  return *o.keys_file + ": line " + std::to_string(line) + ", column " + std::to_string(column);
}

// The PNG is written when the run stops; check now that its directory takes
// new files and that the name is not a directory.
void check_png_path(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw UsageError{"cannot write " + path + ": is a directory"};
  std::string probe = path + ".XXXXXX";
  const int fd = mkstemp(probe.data());
  if (fd < 0) throw UsageError{"cannot write " + path + ": " + std::strerror(errno)};
  ::close(fd);
  ::unlink(probe.c_str());
}

int usage_error(const std::string& message) {
  std::cerr << "qm-replay: " << message << '\n' << kUsage;
  return kExitUsage;
}

int run(int argc, char** argv) {
  Options o;
  qm::KeyScript keys;
  std::unique_ptr<Output> trace, transcript;
  try {
    o = parse_args(argc, argv);
    try {
      keys = qm::parse_key_script(o.keys);
    } catch (const qm::KeyScriptError& e) {
      throw UsageError{"key script, " + script_position(o, e.offset()) + ": " + e.what()};
    }
    if (o.png) check_png_path(*o.png);
    trace = std::make_unique<Output>(o.trace);
    transcript = std::make_unique<Output>(o.transcript);
  } catch (const UsageError& e) {
    return usage_error(e.message);
  } catch (const Answered&) {
    return 0;
  }

  qm::HeadlessBackend backend(std::move(keys), o.adapter, o.max_ms, std::cout);
  qm::RunOptions options;
  options.trace = trace->stream();
  options.trace_ops = o.trace_ops;
  options.transcript = transcript->stream();
  qm::Runtime rt(backend, options);
  const qm::RunResult r = rt.run(qm::QuantaMirage);

  std::string failure;
  const qm::Frame frame = rt.frame();
  if (o.png && frame.width > 0 && frame.height > 0) {
    std::string error;
    if (!qm::write_png(*o.png, frame, &error)) failure = "cannot write PNG " + error;
  }
  if (!trace->finish() && failure.empty()) failure = "error writing trace " + trace->name();
  if (!transcript->finish() && failure.empty()) failure = "error writing transcript " + transcript->name();
  std::cout.flush();
  if (!failure.empty()) {
    std::cerr << "qm-replay: " << failure << '\n';
    return kExitInternal;
  }

  const std::int64_t t = r.now_us / 1000;
  switch (r.how) {
    case qm::RunResult::Waiting:
      std::cerr << "qm-replay: waiting for a key after " << backend.keys_read() << " keys at " << t << " ms\n";
      return 0;
    case qm::RunResult::Ended:
      std::cerr << "qm-replay: program ended with exit code " << r.exit_code << " at " << t << " ms\n";
      return r.exit_code;
    case qm::RunResult::TimeLimit:
      std::cerr << "qm-replay: virtual time limit at " << t << " ms\n";
      return kExitTimeLimit;
    case qm::RunResult::Closed:
      break;
  }
  std::cerr << "qm-replay: internal error: run closed unexpectedly at " << t << " ms\n";
  return kExitInternal;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return guarded_main("qm-replay", [&] { return run(argc, argv); });
}
