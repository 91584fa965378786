// SPDX-License-Identifier: GPL-3.0-or-later
// qm_campaign: runs the whole program headless from start-up with random key
// scripts and checks that every run stops waiting for a key or with the
// program's end, within the bounds of virtual time and of operations.
//
//   qm_campaign [--seed S] [--count N]        random runs S, S+1, ..., S+N-1
//   qm_campaign --script TEXT [--adapter A]   one given script
//   qm_campaign --tour                        every menu path: each must end the program
//   qm_campaign --tour-list                   the menu paths: name|adapter|script lines
//   qm_campaign --encode [--script TEXT] [--adapter A]
//                                             the script (or standard input) as fuzzer input, on stdout
//   qm_campaign --decode FILE                 fuzzer input as a run: adapter, script, replay command
//
// Run k of a campaign uses seed S+k, so "--seed S+k --count 1" replays it.
// On a failure it prints the seed, the script and a qm-replay command line.
// Exit status 0 when every run passed, 1 after a failure, 2 for a usage error.
#include <malloc.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/key_script.h"
#include "tests/campaign/campaign.h"
#include "tests/campaign/tour.h"

#if defined(__SANITIZE_ADDRESS__)
#define QM_HAVE_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_HAVE_SANITIZER 1
#endif
#endif
#ifdef QM_HAVE_SANITIZER
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

using namespace qm::campaign;

constexpr const char* kUsage =
    "usage: qm_campaign [options]\n"
    "  --seed S           first run's seed (default 1); run k uses seed S+k\n"
    "  --count N          number of random runs (default 1000)\n"
    "  --script TEXT      run this key script instead of random ones\n"
    "  --tour             run every menu path of the tour; each must end the program\n"
    "  --tour-list        print the tour's paths as name|adapter|script lines\n"
    "  --adapter A        adapter for --script and --encode: vga ega cga herc none (default vga)\n"
    "  --slack-ms N       virtual time a run may take beyond its script's waits (default 3600000)\n"
    "  --max-ops N        platform operations a run may make (default 50000000)\n"
    "  --heap-check N     every N runs the same short run is made and the heap in use\n"
    "                     after it must not grow (default 250; 0: never; not under sanitizers)\n"
    "  --recheck N        every N-th run is run again after the next one and must\n"
    "                     stop the same way (default 16; 0: never)\n"
    "  --wall-limit S     a run taking more than S seconds of real time is a hang (default 120)\n"
    "  --xfail FILE       seeds expected to fail, one per line (# starts a comment)\n"
    "  --max-failures N   stop after N failures (default 5)\n"
    "  --progress N       a line every N runs\n"
    "  --stats            a summary of the runs at the end\n"
    "  --encode           write the script (--script, or standard input) as fuzzer input\n"
    "  --decode FILE      print fuzzer input FILE as a run (adapter, script, replay command)\n";

struct Usage {
  std::string message;
};

std::int64_t Number(const std::string& option, const std::string& s) {
  std::int64_t v = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size() || v < 0)
    throw Usage{option + " needs a whole number, not \"" + s + "\""};
  return v;
}

qm::Adapter ParseAdapter(const std::string& s) {
  for (qm::Adapter a : {qm::Adapter::VGA, qm::Adapter::EGA, qm::Adapter::CGA, qm::Adapter::Herc, qm::Adapter::None})
    if (s == AdapterName(a)) return a;
  throw Usage{"unknown adapter \"" + s + "\""};
}

struct Options {
  std::uint64_t seed = 1;
  std::int64_t count = 1000;
  std::optional<std::string> script;
  qm::Adapter adapter = qm::Adapter::VGA;
  Limits limits;
  std::int64_t recheck = 16;
  std::int64_t heap_check = 250;
  std::int64_t wall_limit_s = 120;
  std::optional<std::string> xfail;
  std::int64_t max_failures = 5;
  std::int64_t progress = 0;
  bool stats = false;
  bool tour = false, tour_list = false;
  bool encode = false;
  std::optional<std::string> decode;
};

Options ParseArgs(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Usage{arg + " needs a value"};
      return argv[++i];
    };
    if (arg == "--seed") {
      o.seed = static_cast<std::uint64_t>(Number(arg, value()));
    } else if (arg == "--count") {
      o.count = Number(arg, value());
    } else if (arg == "--script") {
      o.script = value();
    } else if (arg == "--adapter") {
      o.adapter = ParseAdapter(value());
    } else if (arg == "--slack-ms") {
      o.limits.slack_ms = Number(arg, value());
    } else if (arg == "--max-ops") {
      o.limits.max_ops = Number(arg, value());
    } else if (arg == "--heap-check") {
      o.heap_check = Number(arg, value());
    } else if (arg == "--recheck") {
      o.recheck = Number(arg, value());
    } else if (arg == "--wall-limit") {
      o.wall_limit_s = Number(arg, value());
    } else if (arg == "--xfail") {
      o.xfail = value();
    } else if (arg == "--max-failures") {
      o.max_failures = Number(arg, value());
    } else if (arg == "--progress") {
      o.progress = Number(arg, value());
    } else if (arg == "--stats") {
      o.stats = true;
    } else if (arg == "--tour") {
      o.tour = true;
    } else if (arg == "--tour-list") {
      o.tour_list = true;
    } else if (arg == "--encode") {
      o.encode = true;
    } else if (arg == "--decode") {
      o.decode = value();
    } else if (arg == "--help") {
      std::cout << kUsage;
      std::exit(0);
    } else {
      throw Usage{"unknown option " + arg};
    }
  }
  return o;
}

// ---- what to say when a run never comes back ----

// The report for the run in progress, written out by the crash handlers and
// the watchdog; prepared before each run.
std::string g_last_words;
std::mutex g_last_words_mutex;
std::atomic<std::int64_t> g_run_started_ms{0};  // 0: no run in progress

std::int64_t WallMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void SayLastWords() {
  const std::string& s = g_last_words;
  if (!s.empty()) [[maybe_unused]] ssize_t n = ::write(STDERR_FILENO, s.data(), s.size());
}

void OnFatalSignal(int sig) {
  SayLastWords();
  ::signal(sig, SIG_DFL);
  ::raise(sig);
}

void InstallCrashReport() {
#ifdef QM_HAVE_SANITIZER
  __sanitizer_set_death_callback(SayLastWords);
#endif
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) ::signal(sig, OnFatalSignal);
}

void StartWatchdog(std::int64_t limit_s) {
  std::thread([limit_s] {
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
      const std::int64_t started = g_run_started_ms.load();
      if (started == 0 || WallMs() - started < limit_s * 1000) continue;
      std::lock_guard<std::mutex> lock(g_last_words_mutex);
      std::cerr << "qm_campaign: HANG: the run has taken more than " << limit_s << " s of real time\n";
      SayLastWords();
      std::_Exit(1);
    }
  }).detach();
}

// The short run of the heap check (start-up, the introduction, the main
// menu's Q), and how much the heap may grow between its first and last check.
constexpr const char* kHeapCanary = "{enter}{enter}Q";
constexpr std::int64_t kHeapGrowthLimit = 64 * 1024;

// The options that change the bounds, as given: the "again" line repeats them.
std::string g_limit_args;

std::string LimitArgs(const Limits& l) {
  const Limits defaults;
  std::string args;
  if (l.slack_ms != defaults.slack_ms) args += " --slack-ms " + std::to_string(l.slack_ms);
  if (l.max_ops != defaults.max_ops) args += " --max-ops " + std::to_string(l.max_ops);
  return args;
}

std::string Report(const std::string& verdict, std::optional<std::uint64_t> seed, const std::string& script,
                   qm::Adapter adapter, std::int64_t max_ms) {
  std::ostringstream s;
  s << "qm_campaign: " << verdict;
  if (seed) s << " (seed " << *seed << ")";
  s << "\n  adapter: " << AdapterName(adapter) << "\n  script:  " << script << "\n  replay:  "
    << ReplayCommand(script, adapter, max_ms) << "\n";
  if (seed) s << "  again:   qm_campaign --seed " << *seed << " --count 1" << g_limit_args << "\n";
  return s.str();
}

// Runs one script with the crash report and the watchdog armed.
Outcome Guarded(std::optional<std::uint64_t> seed, const std::string& script, qm::Adapter adapter,
                const Limits& limits) {
  {
    std::lock_guard<std::mutex> lock(g_last_words_mutex);
    g_last_words = Report("CRASH or HANG in this run", seed, script, adapter, TimeBound(script, limits));
  }
  g_run_started_ms = WallMs();
  Outcome o = Run(script, adapter, limits);
  g_run_started_ms = 0;
  return o;
}

std::map<std::uint64_t, std::string> ReadXfail(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw Usage{"cannot read " + path};
  std::map<std::uint64_t, std::string> seeds;
  for (std::string line; std::getline(in, line);) {
    const std::string note = line.find('#') == std::string::npos ? "" : line.substr(line.find('#') + 1);
    std::istringstream words(line.substr(0, line.find('#')));
    std::string word;
    if (!(words >> word)) continue;
    seeds[static_cast<std::uint64_t>(Number("--xfail", word))] = note;
  }
  return seeds;
}

struct Stats {
  std::map<std::string, long> how;
  std::int64_t max_us = 0, max_over_waits_us = 0, max_ops = 0;
  std::uint64_t max_over_waits_seed = 0;
  int max_keys = 0;
  void add(const Outcome& o, std::int64_t waits_ms, std::uint64_t seed) {
    switch (o.how) {
      case qm::RunResult::Waiting: ++how["waiting for a key"]; break;
      case qm::RunResult::Ended: ++how["program ended"]; break;
      default: ++how["other"]; break;
    }
    max_us = std::max(max_us, o.now_us);
    if (o.now_us - waits_ms * 1000 > max_over_waits_us) {
      max_over_waits_us = o.now_us - waits_ms * 1000;
      max_over_waits_seed = seed;
    }
    max_ops = std::max(max_ops, o.ops);
    max_keys = std::max(max_keys, o.keys_read);
  }
};

int Campaign(const Options& o) {
  std::map<std::uint64_t, std::string> xfail;
  if (o.xfail) xfail = ReadXfail(*o.xfail);
  InstallCrashReport();
  StartWatchdog(o.wall_limit_s);

  const auto t0 = std::chrono::steady_clock::now();
  Stats stats;
  long failures = 0, xfails = 0, xpasses = 0, rechecks = 0;
  // The heap in use after the same short run, at the first and the latest
  // check: memory that runs leave behind (reachable, so not a leak at exit)
  // makes it grow.
  std::int64_t heap_first = -1, heap_last = -1;
  bool pending = false;  // pending_seed is to run again after the current run
  std::uint64_t pending_seed = 0;
  Outcome pending_outcome;

  auto fail = [&](const std::string& verdict, std::uint64_t seed, const ScriptRun& run, std::int64_t max_ms) {
    std::cerr << Report(verdict, seed, run.script, run.adapter, max_ms);
    ++failures;
  };

  for (std::int64_t k = 0; k < o.count && failures < o.max_failures; ++k) {
    const std::uint64_t seed = o.seed + static_cast<std::uint64_t>(k);
    const ScriptRun run = MakeRandomRun(seed);
    const Outcome out = Guarded(seed, run.script, run.adapter, o.limits);
    const std::int64_t waits = TimeBound(run.script, o.limits) - o.limits.slack_ms;
    stats.add(out, waits, seed);
    const auto known = xfail.find(seed);
    if (known != xfail.end()) {
      if (out.passed()) {
        ++xpasses;
        std::cerr << "qm_campaign: XPASS seed " << seed << " (listed as expected to fail:" << known->second
                  << "): " << out.describe() << "\n";
      } else {
        ++xfails;
        std::cerr << "qm_campaign: XFAIL seed " << seed << " (expected:" << known->second << "): " << out.describe()
                  << "\n";
      }
    } else if (!out.passed()) {
      fail("FAIL: " + out.describe(), seed, run, out.max_ms);
    }

    // The same script must stop the same way after another run: a module
    // that keeps state from an earlier run would make a failure seen here
    // unrepeatable in qm-replay.
    if (pending) {
      const ScriptRun again = MakeRandomRun(pending_seed);
      const Outcome second = Guarded(pending_seed, again.script, again.adapter, o.limits);
      ++rechecks;
      if (!(second == pending_outcome)) {
        fail("FAIL: the script stopped differently when run again after seed " + std::to_string(seed) +
                 ": first " + pending_outcome.describe() + "; then " + second.describe(),
             pending_seed, again, second.max_ms);
      }
      pending = false;
    } else if (o.recheck > 0 && k % o.recheck == 0) {
      pending = true;
      pending_seed = seed;
      pending_outcome = out;
    }
#ifndef QM_HAVE_SANITIZER
    if (o.heap_check > 0 && (k + 1) % o.heap_check == 0) {
      Guarded(std::nullopt, kHeapCanary, qm::Adapter::VGA, o.limits);
      heap_last = static_cast<std::int64_t>(mallinfo2().uordblks);
      if (heap_first < 0) heap_first = heap_last;
    }
#endif
    if (o.progress > 0 && (k + 1) % o.progress == 0) {
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      std::cerr << "qm_campaign: " << (k + 1) << " runs, " << failures << " failures, " << s << " s\n";
    }
  }

  if (heap_last - heap_first > kHeapGrowthLimit) {
    std::cerr << "qm_campaign: FAIL: runs leave memory behind: the heap in use after the run "
              << ShellQuote(kHeapCanary) << " grew from " << heap_first << " to " << heap_last << " bytes\n";
    ++failures;
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  if (o.stats) {
    std::cout << "runs: " << o.count << " (+" << rechecks << " rechecks) in " << secs << " s\n";
    for (const auto& [how, n] : stats.how) std::cout << "  " << how << ": " << n << "\n";
    std::cout << "  longest virtual time: " << stats.max_us / 1000 << " ms; beyond its waits: "
              << stats.max_over_waits_us / 1000 << " ms (seed " << stats.max_over_waits_seed << ")\n"
              << "  most operations: " << stats.max_ops << "\n  most keys read: " << stats.max_keys << "\n";
    if (heap_first >= 0)
      std::cout << "  heap in use after the check run: first " << heap_first << " bytes, last " << heap_last << "\n";
  }
  std::cout << "qm_campaign: seeds " << o.seed << ".." << (o.seed + static_cast<std::uint64_t>(o.count) - 1) << ": "
            << (failures ? "FAILED, " : "passed, ") << failures << " failures";
  if (xfails || xpasses) std::cout << ", " << xfails << " expected failures, " << xpasses << " unexpected passes";
  std::cout << " (" << secs << " s)\n";
  return failures ? 1 : 0;
}

// Every path of the tour runs to the program's end: the tour (and with it the
// fuzzer's seeds, the benchmark and the quit test) still goes everywhere.
int TourCheck(const Options& o) {
  InstallCrashReport();
  StartWatchdog(o.wall_limit_s);
  int failures = 0;
  for (const TourPath& p : Tour()) {
    // Random runs start with a prefix of a path, cut at one of its keys.
    std::string joined;
    for (const std::string& k : ScriptKeys(p.keys)) joined += k;
    if (qm::parse_key_script(joined) != qm::parse_key_script(p.keys)) {
      std::cerr << "qm_campaign: FAIL: tour path \"" << p.name << "\" cut into keys is another script: " << joined << "\n";
      ++failures;
    }
    const Outcome out = Guarded(std::nullopt, p.keys, p.adapter, o.limits);
    const bool graphics = p.adapter != qm::Adapter::Herc && p.adapter != qm::Adapter::None;
    if (out.how != qm::RunResult::Ended || out.exit_code != (graphics ? 0 : 1) || !out.error.empty()) {
      std::cerr << Report("FAIL: tour path \"" + p.name + "\" did not end the program: " + out.describe(), std::nullopt,
                          p.keys, p.adapter, out.max_ms);
      ++failures;
    } else {
      std::cout << "  " << p.name << ": " << out.describe() << "\n";
    }
  }
  std::cout << "qm_campaign: tour " << (failures ? "FAILED" : "passed") << "\n";
  return failures ? 1 : 0;
}

int OneScript(const Options& o) {
  InstallCrashReport();
  StartWatchdog(o.wall_limit_s);
  const Outcome out = Guarded(std::nullopt, *o.script, o.adapter, o.limits);
  if (!out.passed()) {
    std::cerr << Report("FAIL: " + out.describe(), std::nullopt, *o.script, o.adapter, out.max_ms);
    return 1;
  }
  std::cout << "qm_campaign: passed: " << out.describe() << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options o = ParseArgs(argc, argv);
    g_limit_args = LimitArgs(o.limits);
    if (o.decode) {
      std::ifstream in(*o.decode, std::ios::binary);
      if (!in) throw Usage{"cannot read " + *o.decode};
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const ScriptRun run = DecodeBytes(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      std::cout << "adapter: " << AdapterName(run.adapter) << "\nscript:  " << run.script << "\nreplay:  "
                << ReplayCommand(run.script, run.adapter, TimeBound(run.script, o.limits)) << "\n";
      return 0;
    }
    if (o.encode) {
      std::string script;
      if (o.script) {
        script = *o.script;
      } else {
        std::ostringstream all;
        all << std::cin.rdbuf();
        for (char c : all.str())
          if (c != '\n' && c != '\r') script += c;
      }
      const std::vector<std::uint8_t> bytes = EncodeScript(script, o.adapter);
      std::cout.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      return 0;
    }
    if (o.tour_list) {
      for (const TourPath& p : Tour()) std::cout << p.name << "|" << AdapterName(p.adapter) << "|" << p.keys << "\n";
      return 0;
    }
    if (o.tour) return TourCheck(o);
    return o.script ? OneScript(o) : Campaign(o);
  } catch (const Usage& u) {
    std::cerr << "qm_campaign: " << u.message << "\n" << kUsage;
    return 2;
  } catch (const qm::KeyScriptError& e) {
    std::cerr << "qm_campaign: key script, character " << e.offset() + 1 << ": " << e.what() << "\n";
    return 2;
  }
}
