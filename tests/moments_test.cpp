// SPDX-License-Identifier: GPL-3.0-or-later
// Moments: the key script formatter, the key journal (a live run's keys
// replay to the same answers), the fast start and the chapter table.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/moments/chapter_list.h"
#include "shell/guide.h"
#include "platform/moments/fast_forward.h"
#include "platform/moments/key_journal.h"
#include "platform/moments/screen_text.h"
#include "platform/runtime.h"
#include "shell/program.h"
#include "tests/rig.h"

namespace qm {
namespace {

// --- the formatter ---

TEST(KeyScriptFormat, ParsesBackToTheSameKeys) {
  const char* scripts[] = {
      "",
      "aQ 1",
      "{{}{{",
      "{enter}{space}{esc}{bs}{tab}",
      "{up}{down}{left}{right}{home}{end}{pgup}{pgdn}{ins}{del}{f1}{f10}",
      "{right*3}{wait 20}{right}{right}",
      "{wait 0}a{wait 1000000}b{wait 5}{up}",
      "\xe9\x01",
  };
  for (const char* s : scripts) {
    const KeyScript keys = parse_key_script(s);
    EXPECT_EQ(parse_key_script(format_key_script(keys)), keys) << s << " -> " << format_key_script(keys);
  }
}

TEST(KeyScriptFormat, NamesKeysAndJoinsRepeats) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"a b", "a{space}b"},
      {"{enter}{enter}x", "{enter*2}x"},
      {"{right}{right*5}{up}", "{right*6}{up}"},
      // A wait splits a run: the key after it arrives later.
      {"{right}{wait 7}{right}{right}", "{right}{wait 7}{right*2}"},
      {"{{x", "{{x"},
  };
  for (const auto& c : cases) EXPECT_EQ(format_key_script(parse_key_script(c.in)), c.out) << c.in;
}

// --- the journal ---

// A live run in miniature: keys arrive in the back end's buffer, the program
// polls and reads at its own virtual times. Replaying the journal's script
// must give every poll and read the same answer at the same time.
struct Step {
  enum Kind { Arrive, Advance, Poll, Read, ReadWaiting } kind;
  std::int64_t v = 0;  // Arrive: the code (an extended key: 0x100 + scan); Advance: us; ReadWaiting: real us
};

std::vector<std::string> live(const std::vector<Step>& steps, KeyJournal& journal) {
  std::deque<std::uint8_t> buffer;
  std::int64_t now = 0;
  std::vector<std::string> seen;
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::Arrive:
        if (s.v >= 0x100) buffer.push_back(0);
        buffer.push_back(static_cast<std::uint8_t>(s.v & 0xFF));
        break;
      case Step::Advance: now += s.v; break;
      case Step::Poll: seen.push_back("poll " + std::to_string(journal.available(buffer.size(), now))); break;
      case Step::ReadWaiting:
        // The buffer was empty: a key came at that real time.
        buffer.push_back('w');
        now = std::max(now, s.v);
        [[fallthrough]];
      case Step::Read: {
        const std::uint8_t k = buffer.front();
        journal.read(k, buffer.size(), now);
        buffer.pop_front();
        seen.push_back("read " + std::to_string(k) + " at " + std::to_string(now));
        break;
      }
    }
  }
  return seen;
}

std::vector<std::string> replay(const std::vector<Step>& steps, const std::string& script) {
  std::ostringstream out;
  HeadlessBackend b(parse_key_script(script), Adapter::VGA, 3600000, out);
  std::int64_t now = 0;
  std::vector<std::string> seen;
  for (const Step& s : steps) {
    switch (s.kind) {
      case Step::Arrive: break;
      case Step::Advance: now += s.v; break;
      case Step::Poll: seen.push_back("poll " + std::to_string(b.key_waiting(Frame{}, now))); break;
      case Step::ReadWaiting:
      case Step::Read: {
        const std::uint8_t k = b.read_key(Frame{}, now);
        seen.push_back("read " + std::to_string(k) + " at " + std::to_string(now));
        break;
      }
    }
  }
  return seen;
}

TEST(KeyJournal, LiveKeysReplayToTheSameAnswers) {
  using S = Step;
  const std::vector<Step> polls_300us = {{S::Poll}, {S::Advance, 300}, {S::Poll}, {S::Advance, 300},
                                         {S::Poll}, {S::Advance, 300}, {S::Poll}, {S::Advance, 300}};
  const auto join = [](std::vector<std::vector<Step>> parts) {
    std::vector<Step> all;
    for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  };
  const struct {
    const char* name;
    std::vector<Step> steps;
    const char* script;
  } cases[] = {
      {"typed ahead", {{S::Arrive, 'a'}, {S::Arrive, 'b'}, {S::Advance, 5000}, {S::Read}, {S::Read}}, "{wait 5}ab"},
      {"a read that waits", {{S::Advance, 1500}, {S::ReadWaiting, 2345678}, {S::Advance, 100}, {S::ReadWaiting, 2500000}},
       nullptr},
      {"a key that comes during polls",
       join({polls_300us, {{S::Arrive, 'x'}}, polls_300us, polls_300us, {{S::Read}}}), nullptr},
      {"an extended key during polls", join({{{S::Advance, 777}}, polls_300us, {{S::Arrive, 0x100 + 77}},
                                             polls_300us, polls_300us, {{S::Read}, {S::Advance, 40}, {S::Read}}}),
       nullptr},
      {"a key behind one not yet there",
       join({{{S::Advance, 250}, {S::Arrive, 'p'}, {S::Poll}, {S::Arrive, 'q'}}, polls_300us, polls_300us,
             {{S::Read}, {S::Poll}, {S::Read}}}),
       nullptr},
      {"a key during a delay", {{S::Advance, 1}, {S::Arrive, 'd'}, {S::Advance, 50000}, {S::Poll}, {S::Read}}, nullptr},
  };
  for (const auto& c : cases) {
    KeyJournal journal;
    const std::vector<std::string> seen = live(c.steps, journal);
    EXPECT_EQ(replay(c.steps, journal.script()), seen) << c.name << ": " << journal.script();
    if (c.script) {
      EXPECT_EQ(journal.script(), c.script) << c.name;
    }
  }
}

TEST(KeyJournal, MomentLine) {
  KeyJournal j;
  std::int64_t now = 12000;
  j.read('a', 1, now);
  EXPECT_EQ(moment_line(j), "moment: {wait 12}a");
}

// --- the fast start ---

// The pixels of a 640 x 480 screen, to compare a live run with its replay.
std::vector<std::uint8_t> VgaScreen(const Frame& f) { return {f.pixels, f.pixels + 640 * 480}; }

// The moment replayed from nothing: it waits where the live run did, at the
// same time and on the same screen.
void ExpectReplaysAsLive(const std::string& moment, const RunResult& live_run,
                         const std::vector<std::uint8_t>& live) {
  test::Rig again(moment);
  const RunResult r = again.run(QuantaMirage);
  EXPECT_EQ(r.how, RunResult::Waiting);
  EXPECT_EQ(r.now_us, live_run.now_us);
  const std::vector<std::uint8_t> replayed = VgaScreen(again.runtime.frame());
  EXPECT_TRUE(replayed == live) << moment;
}

// The program under a back end that answers from a FastForward and, once it
// is used up, from a scripted "live" keyboard whose keys the journal stamps.
class StartThenLive final : public Backend {
 public:
  StartThenLive(const std::string& start, const std::string& live)
      : start_(parse_key_script(start)), live_(parse_key_script(live)), live_replay_(live_, Adapter::VGA, 3600000, out_) {}

  Adapter adapter() const override { return Adapter::VGA; }
  bool open_display(int, int) override { return true; }
  void close_display() override {}
  void sync(const Frame&, std::int64_t) override {}
  bool key_waiting(const Frame& f, std::int64_t now) override {
    if (start_.running()) return start_.key_waiting(f, now);
    return journal_.available(live_replay_.key_waiting(f, now) ? 1 : 0, now);
  }
  std::uint8_t read_key(const Frame& f, std::int64_t& now) override {
    if (start_.running()) return start_.read_key(f, now, journal_);
    // A live key: its arrival (a read that waits for it) comes from the
    // live script, and the journal stamps it.
    const std::uint8_t k = live_replay_.read_key(f, now);
    journal_.read(k, 1, now);
    return k;
  }
  std::string read_line(const Frame& f, std::int64_t& now, bool) override { return read_line_from_keys(*this, f, now); }
  int peek_key() override { return start_.running() ? start_.peek_key() : live_replay_.peek_key(); }
  void speaker(int hz) override {
    if (start_.running()) start_.speaker(hz);
  }
  void write_stdout(std::string_view) override {}

  const KeyJournal& journal() const { return journal_; }

 private:
  FastForward start_;
  KeyScript live_;
  std::ostringstream out_;
  HeadlessBackend live_replay_;
  KeyJournal journal_;
};

TEST(FastForward, TheJournalStartsWithTheScriptAndReplaysTheWholeRun) {
  // The start script ends in the waves' animation; the live keys follow.
  StartThenLive b("{enter}{enter}A2{enter}{right}{wait 1500}{right*5}", "{enter} {right}{right}");
  RunOptions o;
  Runtime rt(b, o);
  const RunResult r = rt.run(QuantaMirage);
  ASSERT_EQ(r.how, RunResult::Waiting);
  const std::vector<std::uint8_t> live = VgaScreen(rt.frame());

  const std::string moment = b.journal().script();
  EXPECT_EQ(moment.rfind("{enter*2}A2{enter}{right}{wait 1500}{right*5}", 0), 0u) << moment;
  ExpectReplaysAsLive(moment, r, live);
}

// A clicker's and stray keys, in the start script and live: the journal
// keeps them as they came, and its replay turns them into the same keys.
TEST(FastForward, KeysThatGoNowhereOrGoOnReplayAlike) {
  StartThenLive b("{enter}{pgdn}{pgup}", "A{ins}2{pgdn}{home}{right}{del}{wait 1500}{right*5}{pgdn}");
  Runtime rt(b, RunOptions{});
  const RunResult r = rt.run(QuantaMirage);
  ASSERT_EQ(r.how, RunResult::Waiting);
  const std::vector<std::uint8_t> live = VgaScreen(rt.frame());
  const std::string moment = b.journal().script();
  EXPECT_NE(moment.find("{pgdn}"), std::string::npos) << moment;
  ExpectReplaysAsLive(moment, r, live);
  // The same screen as the keys the clicker stood for.
  test::Rig plain("{enter}{enter}A2{enter}{right}{wait 1500}{right*5}{enter}");
  plain.run(QuantaMirage);
  EXPECT_TRUE(VgaScreen(plain.runtime.frame()) == live);
}

TEST(FastForward, ThePhotonLabsDotsReplayFromTheMoment) {
  // D is read live after a wait at the main menu: its time seeds the lab's
  // generator, and the moment must carry it, as it carries the stream's keys.
  StartThenLive b("{enter}{enter}", "{wait 4321}D {enter}{wait 3000}{enter}{space*5}t");
  RunOptions o;
  Runtime rt(b, o);
  ASSERT_EQ(rt.run(QuantaMirage).how, RunResult::Waiting);
  const std::vector<std::uint8_t> live = VgaScreen(rt.frame());
  const std::string moment = b.journal().script();
  EXPECT_NE(moment.find("{wait 4"), std::string::npos) << moment;
  test::Rig again(moment);
  ASSERT_EQ(again.run(QuantaMirage).how, RunResult::Waiting);
  const std::vector<std::uint8_t> replayed = VgaScreen(again.runtime.frame());
  EXPECT_TRUE(replayed == live) << moment;
}

// --- the chapters ---

TEST(Chapters, EachRunsToItsPage) {
  // A chapter and a line of the last page it shows.
  const struct {
    const char* name;
    const char* line;
  } want[] = {
      {"waves", "arrived at the"},     {"plate", "When the plate"},     {"countplot", "13"},
      {"halves", "photon's wave"},    {"catch", "the counter went"},   {"collapse", "lapsed to zero,"},
      {"rings", ""},                   {"heat", ""},                    {"photons", "PHOTON BY PHOTON"},
  };
  ASSERT_EQ(std::size(want), kChapters.size());
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < kChapters.size(); ++i) {
    const Chapter& c = kChapters[i];
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(c.name, want[i].name);
    EXPECT_TRUE(names.insert(c.name).second) << "two chapters of one name";
    EXPECT_EQ(find_chapter(kChapters, c.name), &c);
    for (const Adapter a : {Adapter::VGA, Adapter::EGA, Adapter::CGA}) {
      test::Rig rig(std::string(c.keys), a);
      const RunResult r = rig.run(QuantaMirage);
      // The chapter stops at a key wait of the program, not at its end.
      EXPECT_EQ(r.how, RunResult::Waiting) << static_cast<int>(a);
      if (a != Adapter::VGA) continue;
      const std::string t = rig.transcript.str();
      const std::string last = t.substr(t.rfind("--- page") == std::string::npos ? 0 : t.rfind("--- page"));
      EXPECT_NE(last.find(want[i].line), std::string::npos) << last;
    }
  }
  EXPECT_EQ(find_chapter(kChapters, "nowhere"), nullptr);
}

TEST(Chapters, HelpLinesFitTheirWidth) {
  const std::vector<std::string> lines = chapter_lines(kChapters, 40);
  ASSERT_EQ(lines.size(), kChapters.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_LE(lines[i].size(), 40u);
    EXPECT_EQ(lines[i].rfind(std::string(kChapters[i].name) + " ", 0), 0u) << lines[i];
  }
  // The help panel's block: a heading that says how to start, then each
  // chapter indented, all within the panel's width.
  const std::vector<std::string> help = chapter_help(kChapters, "--chapter NAME", 40);
  ASSERT_EQ(help.size(), kChapters.size() + 1);
  EXPECT_NE(help[0].find("--chapter NAME"), std::string::npos);
  for (std::size_t i = 1; i < help.size(); ++i) {
    EXPECT_LE(help[i].size(), 40u);
    EXPECT_EQ(help[i].rfind("  " + std::string(kChapters[i - 1].name) + " ", 0), 0u) << help[i];
  }
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// --- the screen's text for screen readers ---

// The headless back end, with the screen's text taken at every key wait.
class Announcing final : public Backend {
 public:
  Announcing(Backend& inner, ScreenText& text) : inner_(inner), text_(text) {}
  Adapter adapter() const override { return inner_.adapter(); }
  bool open_display(int w, int h) override { return inner_.open_display(w, h); }
  void close_display() override { inner_.close_display(); }
  void sync(const Frame& f, std::int64_t now) override { inner_.sync(f, now); }
  bool key_waiting(const Frame& f, std::int64_t now) override { return inner_.key_waiting(f, now); }
  std::uint8_t read_key(const Frame& f, std::int64_t& now) override {
    if (auto t = text_.take()) said.push_back(*t);
    labels.push_back(text_.label());
    return inner_.read_key(f, now);
  }
  std::string read_line(const Frame& f, std::int64_t& now, bool) override { return read_line_from_keys(*this, f, now); }
  void speaker(int hz) override { inner_.speaker(hz); }
  void write_stdout(std::string_view line) override { inner_.write_stdout(line); }

  std::vector<std::string> said, labels;

 private:
  Backend& inner_;
  ScreenText& text_;
};

struct Spoken {
  std::vector<std::string> said, labels;
};

Spoken speak(const std::string& keys) {
  ScreenText text;
  LineFunction trace([&](std::string_view l) { text.trace_line(l); });
  LineFunction transcript([&](std::string_view l) { text.transcript_line(l); });
  std::ostringstream out;
  HeadlessBackend headless(parse_key_script(keys), Adapter::VGA, 3600000, out);
  Announcing b(headless, text);
  RunOptions o;
  o.trace = &trace;
  o.trace_ops = ScreenText::trace_ops();
  o.transcript = &transcript;
  Runtime rt(b, o);
  rt.run(QuantaMirage);
  return {b.said, b.labels};
}

TEST(ScreenText, JoinsLinesIntoSentences) {
  const struct {
    std::vector<std::string> lines;
    const char* text;
  } cases[] = {
      {{"These two waves", "arrived at the", "plate together,"}, "These two waves arrived at the plate together,"},
      {{"is known as the", "Copenhagen in-", "terpretation of"}, "is known as the Copenhagen interpretation of"},
      // A hyphen before a capital, or a dash, stays.
      {{"half-", "Silvered", "probability---25"}, "half- Silvered probability---25"},
      {{"  PRESS THE  ENTER  KEY   ", "", "3"}, "PRESS THE ENTER KEY 3"},
  };
  for (const auto& c : cases) EXPECT_EQ(ScreenText::join_lines(c.lines), c.text);
}

TEST(ScreenText, EachWaitSaysWhatWasDrawn) {
  const Spoken s = speak("{enter}{enter}A2{enter}{right}{right*5}");
  ASSERT_GE(s.said.size(), 4u);
  // The title, its prompt included; then the introduction after it.
  EXPECT_NE(s.said[0].find("QUANTAMIRAGE"), std::string::npos) << s.said[0];
  EXPECT_NE(s.said[0].find("PRESS ENTER TO CONTINUE,Q)UIT"), std::string::npos) << s.said[0];
  EXPECT_EQ(s.said[1].rfind("WHAT IS QUANTAMIRAGE ABOUT?", 0), 0u) << s.said[1];
  EXPECT_NE(s.said[1].find("You decide."), std::string::npos) << s.said[1];
  EXPECT_NE(s.said[2].find("A.Young diffraction experiment"), std::string::npos) << s.said[2];
  // The last page, and the prompt drawn under it.
  const std::string& last = s.said.back();
  EXPECT_NE(last.find("These two waves arrived at the plate together, in step"), std::string::npos) << last;
  EXPECT_NE(last.find("PRESS THE ENTER KEY"), std::string::npos) << last;
}

// Only what is on the screen: texts drawn and then cleared away with the
// screen (the laser's label, drawn while the sub-menu's pictures are made)
// are not read out.
TEST(ScreenText, SaysOnlyWhatIsStillOnTheScreen) {
  const Spoken s = speak("{enter}{enter}A");
  ASSERT_FALSE(s.said.empty());
  EXPECT_EQ(s.said.back().rfind("SELECT THE ENTRY POINT", 0), 0u) << s.said.back();
  EXPECT_EQ(s.said.back().find("LASER GUN"), std::string::npos) << s.said.back();
}

TEST(ScreenText, TheLabelNamesTheChosenDemonstration) {
  const struct {
    const char* keys;
    const char* label;
  } cases[] = {
      {"", "QUANTAMIRAGE"},
      {"{enter}{enter}A", "QUANTAMIRAGE: Young diffraction experiment"},
      {"{enter}{enter}A2{enter}", "QUANTAMIRAGE: Wave diffraction only"},
      {"{enter}{enter}A4", "QUANTAMIRAGE: A mystery with photons only."},
      {"{enter}{enter}B{enter}2", "QUANTAMIRAGE: Play the fight for photon game."},
      // A key no entry has leaves the menu as it was.
      {"{enter}{enter}A7", "QUANTAMIRAGE: Young diffraction experiment"},
  };
  for (const auto& c : cases) {
    const Spoken s = speak(c.keys);
    ASSERT_FALSE(s.labels.empty());
    EXPECT_EQ(s.labels.back(), c.label) << c.keys;
  }
}

}  // namespace
}  // namespace qm
