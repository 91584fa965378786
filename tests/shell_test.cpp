// SPDX-License-Identifier: GPL-3.0-or-later
// The main program's flow over the headless back end: the title, the menus
// and their rows, the shell's pages and every way the run ends. The key
// scripts stop short of the demonstrations' own key waits, so these cases do
// not depend on what the demonstrations read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "doubleslit/apparatus.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "shell/startup.h"
#include "shell/session.h"
#include "shell/pages.h"
#include "shell/program.h"
#include "tests/rig.h"
#include "tests/trace_search.h"

namespace qm::test {
namespace {

// The transcript a page gives: every laid-out line on the width of line 1,
// trailing blanks removed, lines with more than 34 trailing blanks empty.
std::vector<std::string> Expected(std::span<const std::string_view> text) {
  const std::size_t measure = text.front().size();
  std::vector<std::string> v;
  for (std::size_t i = 0; i <= text.size(); ++i) {  // the writer lays out one line more
    std::string line = i < text.size() ? std::string(text[i].substr(0, measure)) : "";
    const auto end = line.find_last_not_of(' ');
    line = end == std::string::npos ? "" : line.substr(0, end + 1);
    // The line is already trimmed and no longer than the measure, so the difference is its count
    // of trailing blanks and cannot wrap. The closing page's heading has 14 characters of 52,
    // which leaves 38, and it is expected as an empty line. Exactly 34 would still be kept.
    v.push_back(measure - line.size() > 34 ? "" : line);
  }
  return v;
}

// Names of the shell pages shown, in order; "?" for any other page.
std::vector<std::string> PageNames(const Rig& rig) {
  const std::pair<const char*, std::span<const std::string_view>> known[] = {
      {"intro", pages::kIntroduction}, {"recap", pages::kRecap},
      {"further", pages::kFurtherExperiments}, {"closing", pages::kClosing},
      {"references", pages::kReferences}};
  std::vector<std::string> names;
  for (const TranscriptPage& p : Pages(rig)) {
    std::string name = "?";
    for (const auto& [n, text] : known) {
      // The whole page must agree, the extra empty line included; one differing line leaves the
      // name at "?", which then fails the comparison with the expected names.
      if (p.lines == Expected(text)) name = n;
    }
    names.push_back(name);
  }
  return names;
}

using Names = std::vector<std::string>;

struct ShellRun {
  // The constructor carries out the complete run, so a test examines only finished results. The
  // calls are copied out once afterwards, which spares each search from splitting the trace again.
  explicit ShellRun(const std::string& keys, Adapter adapter = Adapter::VGA) : rig(keys, adapter) {
    result = rig.run([] { QuantaMirage(); });
    calls = rig.calls();
  }
  // A run that ends with another exit code counts as neither Ended nor Waiting, so it fails
  // whichever of the two a test expects.
  bool Ended() const { return result.how == RunResult::Ended && result.exit_code == 0; }
  bool Waiting() const { return result.how == RunResult::Waiting; }
  bool Called(const std::string& call) const { return std::find(calls.begin(), calls.end(), call) != calls.end(); }
  // Index of the first call equal to `call` at or after `from`; calls.size() if none.
  std::size_t Find(const std::string& call, std::size_t from = 0) const {
    // A missing call gives calls.size(), so callers test for presence with ASSERT_LT before they
    // use the index. The start may be calls.size() itself, which searches nothing.
    return static_cast<std::size_t>(std::find(calls.begin() + static_cast<long>(from), calls.end(), call) - calls.begin());
  }
  Rig rig;
  RunResult result;
  std::vector<std::string> calls;
};

// ---------------------------------------------------------------- the title

struct TitleCase {
  Adapter adapter;
  // The first entry doubles as the search key that locates the title in the trace, so it must be a
  // call that does not occur earlier in the run.
  std::vector<std::string> calls;  // from the title's viewport to its prompt
};

TEST(ShellTitle, DrawsTheBlockAtItsPositions) {
  // The vertical positions of the viewport and the prompt agree with the 200-line values scaled by
  // the largest y and rounded: 130 becomes 130 * 479 / 199 = 313 on VGA and 130 * 349 / 199 = 228
  // on EGA. Horizontal positions such as 60 and 260 are doubled.
  const TitleCase cases[] = {
      {Adapter::VGA,
       {"SetViewPort 120 168 520 313 1", "SetBkColor 1", "SetColor 10", "SetTextJustify 1 2",
        "SetTextStyle 3 0 5", "OutTextXY 190 12 \"  QUANTAMIRAGE\"", "SetTextStyle 0 0 2",
        "OutTextXY 370 12 \"TM\"", "SetBkColor 1", "SetColor 14", "SetTextJustify 1 2",
        "OutTextXY 200 72 \" C  QUANTAMIRAGE TEAM\"", "OutTextXY 200 94 \"  1992 VERSION 1.0 \"",
        "Circle 56 79 12", "SetLineStyle 0 0 3", "OutTextXY 200 118 \"ALL RIGHTS RESERVED\"", "SetColor 14",
        "Rectangle 6 2 394 142", "SetViewPort 0 0 639 479 1",
        "OutTextXY 324 337 \"PRESS ENTER TO CONTINUE,Q)UIT\"", "ReadKey 13"}},
      {Adapter::CGA,
       {"SetViewPort 60 70 260 130 1", "SetBkColor 1", "SetColor 1", "SetTextJustify 1 2",
        "SetTextStyle 3 0 3", "OutTextXY 95 5 \"  QUANTAMIRAGE\"", "SetTextStyle 0 0 1",
        "OutTextXY 185 4 \"TM\"", "SetBkColor 1", "SetColor 3", "SetTextJustify 1 2",
        "OutTextXY 100 30 \" C  QUANTAMIRAGE TEAM\"", "OutTextXY 100 39 \"  1992 VERSION 1.0 \"",
        "Circle 28 33 8", "SetLineStyle 0 0 3", "OutTextXY 100 49 \"ALL RIGHTS RESERVED\"", "SetColor 3",
        "Rectangle 3 1 197 59", "SetViewPort 0 0 319 199 1",
        "OutTextXY 162 140 \"PRESS ENTER TO CONTINUE,Q)UIT\"", "ReadKey 13"}},
      // 640 x 350: the notice line and its ring move up from 53 and 58, so
      // that the notice's 16-pixel characters end above the version line.
      {Adapter::EGA,
       {"SetViewPort 120 123 520 228 1", "SetBkColor 1", "SetColor 10", "SetTextJustify 1 2",
        "SetTextStyle 3 0 5", "OutTextXY 190 9 \"  QUANTAMIRAGE\"", "SetTextStyle 0 0 2",
        "OutTextXY 370 9 \"TM\"", "SetBkColor 1", "SetColor 14", "SetTextJustify 1 2",
        "OutTextXY 200 51 \" C  QUANTAMIRAGE TEAM\"", "OutTextXY 200 68 \"  1992 VERSION 1.0 \"",
        "Circle 56 56 12", "SetLineStyle 0 0 3", "OutTextXY 200 86 \"ALL RIGHTS RESERVED\"", "SetColor 14",
        "Rectangle 6 2 394 103", "SetViewPort 0 0 639 349 1",
        "OutTextXY 324 246 \"PRESS ENTER TO CONTINUE,Q)UIT\"", "ReadKey 13"}},
  };
  for (const TitleCase& c : cases) {
    ShellRun run("{enter}", c.adapter);
    const std::size_t at = run.Find(c.calls.front());
    ASSERT_LT(at, run.calls.size()) << "no title viewport";
    // The slice is clamped to the trace's end, so a run that stops early gives a shorter list and
    // a readable mismatch instead of a read past the end. As the slice is contiguous, an
    // additional call between two expected ones fails too.
    const std::vector<std::string> got(run.calls.begin() + static_cast<long>(at),
                                       run.calls.begin() + static_cast<long>(std::min(at + c.calls.size(), run.calls.size())));
    EXPECT_EQ(got, c.calls);
  }
}

TEST(ShellTitle, IntroductionKeepsTheTitlesCentredJustification) {
  ShellRun run("{enter}");
  const std::size_t title_end = run.Find("ReadKey 13");
  ASSERT_LT(title_end, run.calls.size());
  for (std::size_t i = title_end; i < run.calls.size(); ++i) {
    // rfind with start 0 can match only at the beginning, so this is a prefix test: 0 means that
    // the call sets the justification, and npos passes.
    EXPECT_NE(run.calls[i].rfind("SetTextJustify", 0), 0u) << run.calls[i];
  }
  EXPECT_EQ(PageNames(run.rig), Names{"intro"});
  EXPECT_TRUE(run.Waiting());
}

struct TitleKeyCase {
  const char* keys;
  bool ends;  // ends at the title, without the introduction
  const char* read;  // the line read after the first key, or nullptr
};

TEST(ShellTitle, QAsTheFirstKeyEndsAndOtherwiseEnterEndsTheLine) {
  // Only the first key is tested for Q. In "xq{enter}" the x is taken first and the q becomes part
  // of the line that is read, so the run goes on to the introduction. A lone {enter} or {pgdn}
  // goes on without a line being read.
  for (const TitleKeyCase& c : {TitleKeyCase{"q", true, nullptr}, TitleKeyCase{"Q", true, nullptr},
                                TitleKeyCase{"{enter}", false, nullptr},
                                TitleKeyCase{"xq{enter}", false, "ReadLn \"q\""},
                                TitleKeyCase{"{up}ab{enter}", false, "ReadLn \"ab\""},
                                TitleKeyCase{"{pgdn}", false, nullptr},
                                TitleKeyCase{"{pgup}{ins}{enter}", false, nullptr}}) {
    ShellRun run(c.keys);
    SCOPED_TRACE(c.keys);
    if (c.ends) {
      EXPECT_TRUE(run.Ended());
      EXPECT_EQ(run.calls.back(), "CloseGraph");
      EXPECT_TRUE(PageNames(run.rig).empty());
    } else {
      EXPECT_TRUE(run.Waiting());
      EXPECT_EQ(PageNames(run.rig), Names{"intro"});
      // Both sides are truth values. With a null read the right side is false, so even an empty
      // ReadLn fails the case. The null test must precede Called, because a std::string cannot be
      // built from a null pointer.
      EXPECT_EQ(run.Called("ReadLn \"\"") || (c.read != nullptr && run.Called(c.read)), c.read != nullptr);
    }
  }
}

// ---------------------------------------------------------------- menus

struct MenuCase {
  Adapter adapter;
  int x;
  std::vector<int> main_rows, sub_rows;
};

TEST(ShellMenus, RowsOnEachDisplayClass) {
  const char* main_text[] = {" A.Young diffraction experiment", " B.Silvered mirror experiments", " C.References",
                             " D.Photon by photon", " Q)uit      "};
  const char* sub_text[] = {" 1.Complete 2 slit diffraction ", " 2.Wave diffraction only ",
                            " 3.Photon diffraction only", " 4.A mystery with photons only.", " Q)uit      "};
  // The main rows follow from the CGA ones by the ratio of the largest y values, rounded: 90 gives
  // 90 * 479 / 199 = 217 on VGA and 90 * 349 / 199 = 158 on EGA. A change to one CGA row therefore
  // usually means changing the other two lists.
  for (const MenuCase& c : {MenuCase{Adapter::VGA, 30, {72, 120, 168, 217, 289}, {72, 96, 120, 144, 217}},
                            MenuCase{Adapter::CGA, 15, {30, 50, 70, 90, 120}, {30, 40, 50, 60, 90}},
                            // 10 raster lines are 17.5 pixels: the numbered rows
                            // keep 20 apart, so that 16-pixel characters do not touch.
                            MenuCase{Adapter::EGA, 30, {53, 88, 123, 158, 210}, {53, 73, 93, 113, 158}}}) {
    // Enter leaves the title, the space leaves the introduction and A opens the sub-menu, where
    // the script runs out. Both menus are then in the trace, one after the other.
    ShellRun run("{enter} A", c.adapter);
    ASSERT_TRUE(run.Waiting());
    const auto quoted = [](const char* s) { return std::string(" \"") + s + '"'; };
    std::size_t at = run.Find("OutTextXY 0 20 \"SELECT THE ENTRY POINT \"");
    ASSERT_LT(at, run.calls.size());
    // Kept because at moves on to the second heading below, while the search for the text style
    // has to begin at the first one.
    const std::size_t main_menu = at;
    for (std::size_t i = 0; i < c.main_rows.size(); ++i) {
      // The index arithmetic demands that the rows directly follow the heading in this order; a
      // call between them shifts the rest and fails.
      EXPECT_EQ(run.calls[at + 1 + i],
                "OutTextXY " + std::to_string(c.x) + ' ' + std::to_string(c.main_rows[i]) + quoted(main_text[i]));
    }
    // Both menus draw the same heading, so the search has to start one past the first to reach the
    // sub-menu's.
    at = run.Find("OutTextXY 0 20 \"SELECT THE ENTRY POINT \"", at + 1);
    ASSERT_LT(at, run.calls.size());
    for (std::size_t i = 0; i < c.sub_rows.size(); ++i) {
      EXPECT_EQ(run.calls[at + 1 + i],
                "OutTextXY " + std::to_string(c.x) + ' ' + std::to_string(c.sub_rows[i]) + quoted(sub_text[i]));
    }
    // The sub-menu is in the 8 x 8 font: 16 x 16 characters on the 640-wide class.
    const std::size_t style =
        run.Find(c.adapter != Adapter::CGA ? "SetTextStyle 0 0 2" : "SetTextStyle 0 0 1", main_menu);
    // Together with the search start this places the style change between the two headings, before
    // any text of the sub-menu is drawn.
    EXPECT_LT(style, at);
    if (c.adapter != Adapter::CGA) {
      EXPECT_EQ(run.calls[style + 1], "SetUserCharSize 2 1 1 1");
    }
  }
}

// ---------------------------------------------------------------- paths

struct PathCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  const char* keys;
  Names pages;  // shell pages shown, in order
  bool ended;   // ended with exit code 0; otherwise waiting for a key
};

class ShellPath : public testing::TestWithParam<PathCase> {};

TEST_P(ShellPath, ShowsItsPagesAndEndsWhereItShould) {
  const PathCase& c = GetParam();
  ShellRun run(c.keys);
  EXPECT_EQ(PageNames(run.rig), c.pages);
  if (c.ended) {
    EXPECT_TRUE(run.Ended()) << run.result.how;
    EXPECT_EQ(run.calls.back(), "CloseGraph");
  } else {
    EXPECT_TRUE(run.Waiting()) << run.result.how;
  }
}

// In these scripts Enter passes the title, the next key answers the introduction and the following
// one the main menu. In "{enter} C{enter}rC{enter}", C opens the references, Enter leads to the
// closing page, r returns to the menu, and C with Enter repeats the two pages before the script
// runs out. In "{enter} aq " the q of the sub-menu still shows the closing page, and the run ends
// only after the space. Letters are given in both cases because the menus accept either.
const PathCase kPaths[] = {
    {"QInTheMainMenuEndsAtOnce", "{enter} q", {"intro"}, true},
    {"IntroContinuesWithR", "{enter}rQ", {"intro"}, true},
    {"IntroIgnoresInsert", "{enter}{ins}Q", {"intro"}, false},
    {"IntroGoesOnWithPageDown", "{enter}{pgdn}q", {"intro"}, true},
    {"ArrowsNeverContinueAPage", "{enter}{right}{left}{up}{down}{home}{end}{pgup}{del}", {"intro"}, false},
    {"ArrowsThenEnter", "{enter}{right}{down}{enter}Q", {"intro"}, true},
    {"CShowsTheReferencesThenTheClosingPage", "{enter} c{enter}", {"intro", "references", "closing"}, false},
    {"ReferencesWaitForEnter", "{enter} Cq ", {"intro", "references"}, false},
    {"ClosingPageBackToTheMenu", "{enter} C{enter} Q", {"intro", "references", "closing"}, true},
    {"ClosingPageWithR", "{enter} C{enter}rC{enter}", {"intro", "references", "closing", "references", "closing"},
     false},
    {"ClosingPageQEnds", "{enter} C{enter}q", {"intro", "references", "closing"}, true},
    {"ClosingPagePageDownGoesOnAsSpace", "{enter} C{enter}{pgdn}q", {"intro", "references", "closing"}, true},
    {"ClosingPageIgnoresArrows", "{enter} C{enter}{right}{up}x", {"intro", "references", "closing"}, false},
    {"UnlistedMainMenuKeyGoesToTheClosingPage", "{enter} x Q", {"intro", "closing"}, true},
    {"ArrowInTheMainMenuWaitsOnTheClosingPage", "{enter} {up}", {"intro", "closing"}, false},
    {"PageDownDoesNothingInTheMainMenu", "{enter} {pgdn}{pgup}{ins}{del}{home}{end}q", {"intro"}, true},
    {"SpaceInTheMainMenuGoesToTheClosingPage", "{enter}  ", {"intro", "closing"}, false},
    {"QInTheSubMenuEndsAfterTheClosingPage", "{enter} aq ", {"intro", "closing"}, true},
    {"QInTheSubMenuThenRStillEnds", "{enter} AQr", {"intro", "closing"}, true},
    {"UnlistedSubMenuKeyGoesToTheClosingPage", "{enter} A9 Q", {"intro", "closing"}, true},
    {"CInTheSubMenuShowsTheReferences", "{enter} AC{enter} Q", {"intro", "references", "closing"}, true},
    {"BBeforeAnyDoubleSlitChoiceSkipsTheRecap", "{enter} B", {"intro", "further"}, false},
    {"BInTheSubMenuSkipsTheRecapToo", "{enter} Ab", {"intro", "further"}, false},
};

INSTANTIATE_TEST_SUITE_P(Keys, ShellPath, testing::ValuesIn(kPaths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShellPath, SpaceInTheMainMenuPreparesAndShowsTheHeadingOnly) {
  ShellRun run("{enter}  ");
  // The first space answers the introduction and the second is the menu choice, so the search for
  // the second has to begin after the first.
  const std::size_t menu_key = run.Find("ReadKey 32", run.Find("ReadKey 32") + 1);
  // Starting at the menu key leaves out the main menu's own heading, which has the same text.
  const std::size_t heading = run.Find("OutTextXY 0 20 \"SELECT THE ENTRY POINT \"", menu_key);
  ASSERT_LT(heading, run.calls.size());
  EXPECT_EQ(run.calls[heading + 1].rfind("ClearDevice", 0), 0u);  // straight on to the closing page
  // This is the sub-menu's first row at its VGA position; its absence shows that the heading was
  // drawn without the entries.
  EXPECT_FALSE(run.Called("OutTextXY 30 72 \" 1.Complete 2 slit diffraction \""));
}

TEST(ShellPath, ReferencesStartOnAClearScreen) {
  for (const char* keys : {"{enter} C", "{enter} AC"}) {
    ShellRun run(keys);
    const std::size_t key = run.Find("ReadKey 67");
    // Adding one covers both a missing key and a key that is the last call, so the next index is
    // valid. 67 is the code of the capital C in both scripts.
    ASSERT_LT(key + 1, run.calls.size()) << keys;
    EXPECT_EQ(run.calls[key + 1], "ClearDevice") << keys;
  }
}

TEST(ShellPath, RunsTwiceInOneProcessWithFreshState) {
  // The first run leaves a double-slit choice done (sub-menu 2, Q on its
  // first page and on the plate's); a flag left over would show the recap.
  ShellRun first("{enter} A2q{wait 3000}q Q");
  // Without this check a first run that stopped early might never have made the choice, and the
  // second run would then prove nothing.
  EXPECT_TRUE(first.Ended());
  ShellRun second("{enter} B");
  EXPECT_EQ(PageNames(second.rig), (Names{"intro", "further"}));
}

// ---------------------------------------------------------------- pages

struct WindowCase {
  Adapter adapter;
  const char* header_prefix;
};

TEST(ShellPages, WindowTopEdgeAndLeftEdgeOnEachClass) {
  for (const WindowCase& c : {WindowCase{Adapter::VGA, "--- page 0 20 "}, WindowCase{Adapter::EGA, "--- page 0 15 "},
                              WindowCase{Adapter::CGA, "--- page 0 8 "}}) {
    ShellRun run("{enter} C", c.adapter);
    const auto pages = Pages(run.rig);
    // The script shows the introduction and then the references, so both pages are held to the
    // same left and top edges.
    ASSERT_EQ(pages.size(), 2u);
    for (const TranscriptPage& p : pages) EXPECT_EQ(p.header.rfind(c.header_prefix, 0), 0u) << p.header;
  }
}

TEST(ShellPages, EveryPageFitsTheScreen) {
  for (Adapter adapter : {Adapter::VGA, Adapter::EGA, Adapter::CGA}) {
    // This script passes through four pages: introduction, references, closing page and, after B,
    // the further experiments.
    ShellRun run("{enter} C{enter} B", adapter);
    const int maxx = adapter == Adapter::CGA ? 319 : 639;
    const int maxy = adapter == Adapter::VGA ? 479 : adapter == Adapter::EGA ? 349 : 199;
    const auto pages = Pages(run.rig);
    ASSERT_EQ(pages.size(), 4u);
    for (const TranscriptPage& p : pages) {
      int l = 0, t = 0, r = 0, b = 0;
      // The header gives left, top, right and bottom. All four must be read, since a partial match
      // would leave zeros that satisfy the limits below.
      ASSERT_EQ(std::sscanf(p.header.c_str(), "--- page %d %d %d %d", &l, &t, &r, &b), 4);
      EXPECT_LE(r, maxx) << p.header;
      EXPECT_LE(b, maxy) << p.header;
    }
  }
}

// The recap comes only after a double-slit choice; its Q ends the run.
struct RecapCase {
  bool done;
  const char* keys;
  Names pages;
  bool ended;
};

TEST(ShellPages, RecapKeyPromptStandsApartFromItsQuestion) {
  // "conservation?PRESS SPACE": after the writer, "PRESS SPACE" is drawn
  // again half a character to the right of where the writer put it.
  Rig rig("", Adapter::VGA, {"OutTextXY", "ClearViewPort"});
  rig.run([&] {
    Session s;
    Initialize(s.windows, s.apparatus);
    // Stands in for an earlier double-slit choice, so the recap appears without running one. The
    // rig has no keys, so the run stops at the recap's prompt.
    s.menu.done4 = true;
    s.MirrorExperiments();
  });
  const std::vector<std::string> calls = rig.calls();
  std::vector<std::pair<int, std::string>> row;  // the last line's characters, in order drawn
  std::size_t cleared = 0;
  int last_y = -1;
  for (const std::string& c : calls) {
    int x = 0, y = 0;
    char ch[4] = {};
    // The first pass finds the lowest row drawn, as its y is not known beforehand. The scan takes
    // one character after the quote; a ClearViewPort or an empty string converts fewer than three
    // items and is ignored.
    if (std::sscanf(c.c_str(), "OutTextXY %d %d \"%1[^\"]\"", &x, &y, ch) == 3) last_y = std::max(last_y, y);
  }
  for (const std::string& c : calls) {
    int x = 0, y = 0;
    char ch[4] = {};
    // Records a clear only when exactly the writer's 52 characters have been collected. It stays 0
    // if the clear comes at another moment, so the assertion below also fixes the order: writer,
    // clear, mend.
    if (c == "ClearViewPort" && row.size() == 52) cleared = row.size();
    if (std::sscanf(c.c_str(), "OutTextXY %d %d \"%1[^\"]\"", &x, &y, ch) == 3 && y == last_y)
      row.push_back({x, ch});
  }
  // The writer's 52 columns of the recap's line 23, then the mend's 12.
  ASSERT_EQ(cleared, 52u);
  ASSERT_EQ(row.size(), 52u + 12u);
  // "ance a violation of energy conservation?" fills columns 0 to 39, so index 40 is the writer's
  // P. Index 52 is the first character drawn after the clear, the same P again.
  EXPECT_EQ(row[40].second, "P");
  EXPECT_EQ(row[52].second, "P");
  // The redrawn P must lie strictly between the writer's columns 40 and 41, which means a shift to
  // the right of less than one character.
  EXPECT_GT(row[52].first, row[40].first);
  EXPECT_LT(row[52].first, row[41].first);
}

TEST(ShellPages, RecapBeforeTheMirrorExperiments) {
  // The recap goes on with a space or {pgdn}, while {ins} and {right}{enter} leave it waiting.
  // Without an earlier choice it is left out, so the further experiments appear with no key at
  // all.
  for (const RecapCase& c : {RecapCase{false, "", {"further"}, false}, RecapCase{true, " ", {"recap", "further"}, false},
                             RecapCase{true, "{ins}", {"recap"}, false},
                             RecapCase{true, "{pgdn}", {"recap", "further"}, false},
                             RecapCase{true, "{right}{enter}", {"recap"}, false},
                             RecapCase{true, "q", {"recap"}, true}}) {
    // Each case needs its own rig, because the key script is fixed at construction and the trace
    // and transcript would otherwise run on from one case to the next.
    Rig rig(c.keys);
    const RunResult r = rig.run([&] {
      Session s;
      Initialize(s.windows, s.apparatus);
      s.menu.done4 = c.done;
      s.MirrorExperiments();
    });
    SCOPED_TRACE(c.keys);
    EXPECT_EQ(PageNames(rig), c.pages);
    EXPECT_EQ(r.how, c.ended ? RunResult::Ended : RunResult::Waiting);
    if (c.ended) {
      EXPECT_EQ(rig.calls().back(), "CloseGraph");
    }
  }
}

}  // namespace
}  // namespace qm::test
