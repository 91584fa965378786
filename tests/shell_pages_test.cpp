// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's page texts against the layout the window writer gives them:
// widths, first and last lines, and that no text is lost to the writer's
// rules (characters beyond the measure, lines with more than 34 trailing
// blanks).
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "shell/pages.h"
#include "shell/title.h"

namespace qm {
namespace {

// Holds the shell's page texts to the layout that the window writer gives them, so that an edited
// line which would be clipped or skipped fails here. Each entry of kPages describes one page, and
// every ShellPage test runs once for each entry, reading it through GetParam and sharing no state
// with other runs. TrailingBlanks repeats the writer's count, which decides whether a line is
// drawn. One test passes the text through pages::Fill into a string array; the ShellTitle test
// stands apart and checks title strings without a page.
struct PageCase {
  const char* name;
  std::span<const std::string_view> text;
  std::size_t lines;
  std::function<std::size_t(int)> width;  // width of line m (1-based)
  std::string_view first, last;
  std::set<int> hidden;  // lines that the writer is meant to skip although not blank
};

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

const PageCase kPages[] = {
    {"introduction", pages::kIntroduction, 23, [](int m) { return m <= 9 ? 52u : 51u; },
     "      WHAT IS QUANTAMIRAGE ABOUT?                   ",
     "science is incomplete.  You decide.     PRESS ENTER", {}},
    {"recap", pages::kRecap, 23, [](int m) { return m <= 9 ? 52u : 51u; },
     "      A RECAP AND SUMMARY OF MORE TO COME           ",
     "ance a violation of energy conservation?PRESS SPACE", {}},
    {"further experiments", pages::kFurtherExperiments, 23,
     [](int m) { return m <= 9 ? 52u : m == 10 ? 50u : 51u; },
     "Further experiments have been run in the last twenty",
     "recent beam splitter experiment.        PRESS ENTER", {}},
    {"closing", pages::kClosing, 23, [](int) { return 52u; },
     "      SO WHAT?                                      ",
     "                                        PRESS SPACE ", {1}},
    {"references", pages::kReferences, 24, [](int m) { return m == 14 ? 56u : 52u; },
     "              REFERENCES                            ",
     "                                         PRESS ENTER", {11}},
};

// Trailing blanks as the writer counts them: over the first `measure`
// positions, positions beyond the line reading as blanks.
std::size_t TrailingBlanks(std::string_view line, std::size_t measure) {
  // The size test must come first, since it keeps the index inside the line. For 51 characters
  // over a measure of 52, position 52 counts as blank unread, then line[50] is examined. A blank
  // line gives the whole measure.
  std::size_t t = 0;
  while (t < measure && (measure - t > line.size() || line[measure - t - 1] == ' ')) ++t;
  return t;
}

bool IsBlank(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

class ShellPage : public testing::TestWithParam<PageCase> {};

TEST_P(ShellPage, LinesHaveTheirWidthsAndFirstAndLastLines) {
  const PageCase& p = GetParam();
  // Stops the test on a wrong count, so front() and back() are not reached with an empty text.
  ASSERT_EQ(p.text.size(), p.lines);
  EXPECT_EQ(p.text.front(), p.first);
  EXPECT_EQ(p.text.back(), p.last);
  for (std::size_t i = 0; i < p.text.size(); ++i) {
    const int m = static_cast<int>(i) + 1;
    EXPECT_EQ(p.text[i].size(), p.width(m)) << "line " << m << ": \"" << p.text[i] << '"';
  }
}

TEST_P(ShellPage, NoTextIsLostToTheWriter) {
  const PageCase& p = GetParam();
  const std::size_t measure = p.text.front().size();
  for (std::size_t i = 0; i < p.text.size(); ++i) {
    const int m = static_cast<int>(i) + 1;
    const std::string_view line = p.text[i];
    if (line.size() > measure) {
      EXPECT_TRUE(IsBlank(line.substr(measure))) << "line " << m << " has text beyond the measure";
    }
    const bool skipped = TrailingBlanks(line, measure) > 34;
    if (p.hidden.contains(m)) {
      EXPECT_TRUE(skipped && !IsBlank(line)) << "line " << m << " was meant to be skipped";
    } else {
      EXPECT_TRUE(!skipped || IsBlank(line)) << "line " << m << " would not be drawn: \"" << line << '"';
    }
  }
}

TEST_P(ShellPage, HyphenatedWordsGoOnInTheNextLine) {
  const PageCase& p = GetParam();
  // The last line has no successor to compare; writing i + 1 on the left also avoids wrapping
  // below zero for an empty text.
  for (std::size_t i = 0; i + 1 < p.text.size(); ++i) {
    const std::string_view line = p.text[i];
    const auto end = line.find_last_not_of(' ');
    if (end == std::string_view::npos || line[end] != '-') continue;
    const std::string_view next = p.text[i + 1];
    const auto start = next.find_first_not_of(' ');
    EXPECT_TRUE(start != std::string_view::npos && next[start] >= 'a' && next[start] <= 'z')
        << "line " << i + 1 << " breaks a word that line " << i + 2 << " does not go on with";
  }
}

TEST_P(ShellPage, FillClearsTheRestOfThePage) {
  const PageCase& p = GetParam();
  STRARRAYTYPE st;
  for (int m = 1; m <= 25; ++m) st[m] = "left over";
  pages::Fill(st, p.text);
  for (int m = 1; m <= 24; ++m) {
    const std::string want = m <= static_cast<int>(p.lines) ? std::string(p.text[static_cast<std::size_t>(m - 1)])
                                                             : Blanks(56);
    EXPECT_EQ(st[m].str(), want) << "line " << m;
  }
  EXPECT_EQ(st[25].str(), "left over");  // the shell never writes line 25
}

INSTANTIATE_TEST_SUITE_P(Pages, ShellPage, testing::ValuesIn(kPages), [](const auto& info) {
  std::string n = info.param.name;
  // GoogleTest accepts only letters, digits and underscores in these names, so "further
  // experiments" becomes "further_experiments".
  for (char& c : n) c = c == ' ' ? '_' : c;
  return n;
});

TEST(ShellTitle, NoticeLinesHaveTheirLengthsAndTheRingedC) {
  // The length fixes where the centred C falls: 21 characters of 16 pixels centred on 200 begin at
  // 32, so the second one has its middle at 56, the x of the ring in the 640-wide title.
  EXPECT_EQ(title::kNotice.size(), 21u);
  EXPECT_EQ(title::kNotice.substr(0, 4), " C  ");
  EXPECT_EQ(title::kVersion.size(), 19u);
  EXPECT_EQ(title::kRights.size(), 19u);
}

}  // namespace
}  // namespace qm
