// SPDX-License-Identifier: GPL-3.0-or-later
// The keys a reader may press by mistake or with a presenter's clicker, at
// every wait of the tour: PgUp, Ins, Del, Home and End leave the run where
// it was, and PgDn does what the wait's go-on key does (nothing at a menu).
// A run is compared whole: its trace with times, its transcript, its last
// screen and how it ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/controls.h"
#include "platform/crt.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/stream_lines.h"
#include "platform/wait_help.h"
#include "shell/program.h"
#include "tests/campaign/tour.h"

namespace qm::test {
namespace {

// The headless back end, noting for each script entry the declaration in
// force when the program first looked at it.
class Watching final : public HeadlessBackend {
 public:
  Watching(KeyScript keys, Adapter adapter, std::ostream& out)
      : HeadlessBackend(keys, adapter, 3600000, out), seen(keys.size()) {}

  bool key_waiting(const Frame& f, std::int64_t now) override {
    const bool waiting = HeadlessBackend::key_waiting(f, now);
    if (waiting) look();
    return waiting;
  }
  std::uint8_t read_key(const Frame& f, std::int64_t& now) override {
    if (reads_ < seen.size()) look();
    const std::uint8_t k = HeadlessBackend::read_key(f, now);
    ++reads_;
    return k;
  }
  void wait_keys_declared(const WaitKeys& keys) override {
    declared = keys;
    declarations.push_back(keys);
  }

  std::vector<std::optional<WaitKeys>> seen;
  std::vector<WaitKeys> declarations;
  WaitKeys declared;

 private:
  void look() {
    if (!seen[reads_]) seen[reads_] = declared;
  }
  std::size_t reads_ = 0;
};

struct RunEnd {
  std::string trace, transcript;
  std::vector<std::uint8_t> screen;
  RunResult::How how;
  int exit_code;
  std::vector<std::optional<WaitKeys>> seen;
};

RunEnd RunScript(const KeyScript& keys, Adapter adapter) {
  std::ostringstream out, trace, transcript;
  Watching backend(keys, adapter, out);
  StreamLines trace_lines(trace), transcript_lines(transcript);
  RunOptions options;
  options.trace = &trace_lines;
  options.transcript = &transcript_lines;
  Runtime rt(backend, options);
  const RunResult r = rt.run(QuantaMirage);
  const Frame f = rt.frame();
  RunEnd o{trace.str() + "-- stdout\n" + out.str(), transcript.str(),
            std::vector<std::uint8_t>(f.pixels, f.pixels + f.width * f.height), r.how, r.exit_code,
            std::move(backend.seen)};
  return o;
}

// The key of script entry i as WaitKeys numbers it.
int KeyAt(const KeyScript& keys, std::size_t i) {
  if (keys[i].code != 0) return UpCase(static_cast<char>(keys[i].code));
  return i + 1 < keys.size() ? kKeyExtended + keys[i + 1].code : 0;
}

// An extended key, carrying the wait of the key it comes before.
void Push(KeyScript& keys, std::uint8_t scan, std::optional<std::int64_t> wait) {
  keys.push_back({0, wait, false});
  keys.push_back({scan, std::nullopt, true});
}

// `scan` before every key of the script and after its last.
KeyScript Interleave(const KeyScript& keys, std::uint8_t scan) {
  KeyScript out;
  for (const ScriptKey& k : keys) {
    if (k.scan) {
      out.push_back(k);
      continue;
    }
    Push(out, scan, k.wait_ms);
    out.push_back({k.code, std::nullopt, false});
  }
  Push(out, scan, std::nullopt);
  return out;
}

// Every key that is the go-on key of the wait that first sees it becomes
// PgDn; before every key seen at a wait without one (a menu, an
// animation), a PgDn.
KeyScript PageDownFor(const KeyScript& keys, const RunEnd& run, int& replaced, int& inserted) {
  KeyScript out;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const ScriptKey& k = keys[i];
    if (k.scan || !run.seen[i]) {
      out.push_back(k);
      continue;
    }
    const int go_on = run.seen[i]->go_on();
    if (go_on != 0 && KeyAt(keys, i) == go_on) {
      Push(out, static_cast<std::uint8_t>(ScanPgDn), k.wait_ms);
      if (k.code == 0) ++i;  // its scan code goes with it
      ++replaced;
    } else if (go_on == 0) {
      Push(out, static_cast<std::uint8_t>(ScanPgDn), k.wait_ms);
      out.push_back({k.code, std::nullopt, false});
      ++inserted;
    } else {
      out.push_back(k);
    }
  }
  return out;
}

void ExpectSame(const RunEnd& a, const RunEnd& b) {
  EXPECT_EQ(a.how, b.how);
  EXPECT_EQ(a.exit_code, b.exit_code);
  EXPECT_EQ(a.transcript, b.transcript);
  EXPECT_TRUE(a.screen == b.screen);
  // The first difference, not megabytes of trace.
  std::size_t at = 0;
  while (at < a.trace.size() && at < b.trace.size() && a.trace[at] == b.trace[at]) ++at;
  EXPECT_EQ(at, a.trace.size()) << "traces differ at byte " << at << ": \""
                                << a.trace.substr(at > 80 ? at - 80 : 0, 160) << "\" and \""
                                << b.trace.substr(at > 80 ? at - 80 : 0, 160) << "\"";
  EXPECT_EQ(a.trace.size(), b.trace.size());
}

struct TourCase {
  campaign::TourPath path;
  Adapter adapter;
};

void PrintTo(const TourCase& c, std::ostream* os) { *os << c.path.name << " on adapter " << static_cast<int>(c.adapter); }

std::vector<TourCase> Cases() {
  std::vector<TourCase> cases;
  for (Adapter a : {Adapter::VGA, Adapter::EGA, Adapter::CGA})
    for (const campaign::TourPath& p : campaign::Tour()) cases.push_back({p, a});
  return cases;
}

class TourWaits : public testing::TestWithParam<TourCase> {};

TEST_P(TourWaits, InertKeysLeaveTheRunWhereItWas) {
  const KeyScript keys = parse_key_script(GetParam().path.keys);
  const RunEnd plain = RunScript(keys, GetParam().adapter);
  for (char scan : {ScanPgUp, ScanIns, ScanDel, ScanHome, ScanEnd}) {
    SCOPED_TRACE("scan code " + std::to_string(scan));
    ExpectSame(plain, RunScript(Interleave(keys, static_cast<std::uint8_t>(scan)), GetParam().adapter));
  }
}

TEST_P(TourWaits, PageDownDoesWhatTheGoOnKeyDoes) {
  const KeyScript keys = parse_key_script(GetParam().path.keys);
  const RunEnd plain = RunScript(keys, GetParam().adapter);
  int replaced = 0, inserted = 0;
  const KeyScript clicker = PageDownFor(keys, plain, replaced, inserted);
  SCOPED_TRACE(format_key_script(clicker));
  ExpectSame(plain, RunScript(clicker, GetParam().adapter));
}

std::string CaseName(const testing::TestParamInfo<TourCase>& info) {
  std::string name = std::to_string(info.index) + "_";
  for (char c : info.param.path.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Tour, TourWaits, testing::ValuesIn(Cases()), CaseName);

// The tour reaches both kinds of wait: some with a go-on key that PgDn
// stands for, and menus, where it does nothing.
TEST(TourWaits, TheTourHasGoOnKeysAndMenus) {
  int replaced = 0, inserted = 0;
  for (const campaign::TourPath& p : campaign::Tour()) {
    const KeyScript keys = parse_key_script(p.keys);
    PageDownFor(keys, RunScript(keys, p.adapter), replaced, inserted);
  }
  EXPECT_GT(replaced, 0);
  EXPECT_GT(inserted, 0);
}

// The declarations come from the waits' own rules.
TEST(WaitKeys, DeclarationsFollowTheRules) {
  struct Case {
    const char* keys;  // to the wait
    std::vector<int> accepted;
    int go_on;
  };
  const Case cases[] = {
      {"", {kKeyEnter, 'Q'}, kKeyEnter},                                     // the title
      {"{enter}", {kKeyEnter, kKeySpace, 'R'}, kKeyEnter},                   // the introduction
      {"{enter}{enter}", {'A', 'B', 'C', 'D', 'Q'}, 0},                      // the main menu
      {"{enter}{enter}A", {'1', '2', '3', '4', 'Q'}, 0},                      // the sub-menu
      {"{enter}{enter}C{enter}", {kKeySpace, 'Q', 'R'}, kKeySpace},           // the closing page
      {"{enter}{enter}B", {kKeyEnter}, kKeyEnter},                           // a line read
      {"{enter}{enter}A2{enter}", {kKeyRight, 'Q', 'R'}, kKeyRight},         // page 2
      {"{enter}{enter}B{enter}2", {'1', '2', 'Q'}, 0},                        // the game menu
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    std::ostringstream out;
    Watching backend(parse_key_script(c.keys), Adapter::VGA, out);
    Runtime rt(backend, RunOptions{});
    EXPECT_EQ(rt.run(QuantaMirage).how, RunResult::Waiting);
    WaitKeys want;
    for (int k : c.accepted) want.accept(k);
    want.set_go_on(c.go_on);
    EXPECT_EQ(backend.declared.keys(), want.keys());
    EXPECT_EQ(backend.declared.go_on(), c.go_on);
  }
}

// The help panel's lines for a wait.
TEST(WaitKeys, HelpListsTheKeysAndWhatPageDownDoes) {
  WaitKeys page;
  for (int k : {int{'Q'}, kKeyRight, int{'R'}}) page.accept(k);
  page.choose_go_on();
  EXPECT_EQ(wait_keys_help(page),
            (std::vector<std::string>{"This page", "  takes Right arrow, Q, R", "  PgDn does what Right arrow does"}));
  WaitKeys menu;
  for (int k : {int{'A'}, int{'B'}, int{'Q'}}) menu.accept(k);
  menu.choose_go_on();
  EXPECT_EQ(wait_keys_help(menu), (std::vector<std::string>{"This page", "  takes A, B, Q", "  PgDn does nothing here"}));
  EXPECT_EQ(wait_keys_help(WaitKeys{}).size(), 2u);
  // Every key but one still fits the panel's width; every key is any key.
  WaitKeys most;
  for (int k : kReaderKeys)
    if (k != '9') most.accept(k);
  for (const std::string& line : wait_keys_help(most)) EXPECT_LE(line.size(), 76u) << line;
  WaitKeys all;
  for (int k : kReaderKeys) all.accept(k);
  all.set_go_on(kKeyEnter);
  EXPECT_EQ(wait_keys_help(all),
            (std::vector<std::string>{"This page", "  takes any key", "  PgDn does what Enter does"}));
}

// The panel that F1 opens lists the keys of the wait the program is at, and
// fits its frame with them.
TEST(WaitKeys, TheHelpPanelListsTheCurrentWait) {
  Pacer pace;
  Controls controls(pace, Pacer::kNormalSpeed, false);
  const auto has = [&](const std::string& want) {
    const auto lines = controls.help_lines(true);
    return std::find(lines.begin(), lines.end(), want) != lines.end();
  };
  for (const char* keys : {"", "{enter}{enter}", "{enter}{enter}A2{enter}"}) {
    SCOPED_TRACE(keys);
    std::ostringstream out;
    Watching backend(parse_key_script(keys), Adapter::VGA, out);
    Runtime rt(backend, RunOptions{});
    rt.run(QuantaMirage);
    controls.set_wait_keys(backend.declared);
    for (const std::string& line : wait_keys_help(backend.declared)) EXPECT_TRUE(has(line)) << line;
    const auto lines = controls.help_lines(true);
    EXPECT_LE(lines.size(), 46u);  // 480 lines of the panel at 10 a line, its margins left
    for (const std::string& line : lines) EXPECT_LE(line.size(), 76u) << line;
  }
  EXPECT_TRUE(has("  takes Right arrow, Q, R"));
  EXPECT_TRUE(has("  PgDn does what Right arrow does"));
}

}  // namespace
}  // namespace qm::test
