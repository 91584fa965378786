// SPDX-License-Identifier: GPL-3.0-or-later
// The double-slit page catalogue: the quoted lines, prompts and page marks of
// every page, the width of the lines, and how wavetext places a page and its
// prompt and clears the one before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/runtime.h"
#include "common/screen.h"
#include "shell/session.h"
#include "shell/startup.h"
#include "tests/rig.h"
#include "common/page_writer.h"
#include "doubleslit/wave_pages.h"
#include "doubleslit/wave_page_texts.h"

namespace qm::test {
namespace {

// First and last line of each page as the program prints them.
struct Quoted {
  int number;
  std::string_view first, last;
};
const Quoted kQuoted[] = {
    {1, "This screen will", "1               "},
    {2, "through the two ", "2               "},
    {3, "These two waves ", "3               "},
    {4, "The waves that  ", "4               "},
    {5, "The lower wave  ", "5               "},
    {6, "When the plate  ", "periment. SPACE "},
    {7, "This time the   ", "7               "},
    {8, "Push the waves  ", "8               "},
    {9, "Now if you push ", "fraction.      9"},
    {10, "Until photons   ", "particles.    10"},
    {11, "The waves will  ", "11              "},
    {12, "By this time you", "12              "},
    {13, "the waves shown ", "13              "},
    {14, "You will now see", "photons.      14"},
    {15, "When you press  ", "same time.    15"},
    {16, "The one photon  ", "rectly ahead. 16"},
    {17, "Since the two   ", "cancellation. 17"},
    {18, "You now see that", "does occur.   18"},
    {19, "So that you can ", "              19"},
    {20, "Since this ex-  ", "and down than   "},
    {21, "is now shown.   ", "tected.       21"},
    {22, "Cancellation is ", "moving locations"},
    {23, "Now send the two", "          .   23"},
    {24, "As you pressed  ", "that time.    24"},
    {25, "But what happens", "probability---25"},
    {26, "that the upper  ", "is nonsense.  26"},
    {27, "This spooky idea", "Others have   27"},
    {28, "shown up in many", "              28"},
    {36, "Now you see the ", "             36"},
    {37, "The one photon  ", "equation.    17"},
    {88, "In the wave con-", "88              "},
    {135, "The curve shown ", "135              "},
    {165, "The pulse shape ", "cies.       165"},
    {225, "The two portions", "is detected. 225"},
    {226, "So that you can ", "             226"},
    {251, "Note one strange", "particles.      "},
};

// Body lines that are quoted too (page, line, text); all other body lines
// are exactly 16 characters.
struct QuotedBody {
  int number, line;
  std::string_view text;
};
const QuotedBody kQuotedBody[] = {
    {165, 10, "more over a    "},
    {165, 11, "lot of frequen-"},
};

const std::map<int, std::string> kPrompt = [] {
  const std::vector<std::pair<std::string, std::vector<int>>> table = {
      {"PRESS THE RIGHT ARROW KEY        ", {2}},
      {"PRESS THE  ENTER  KEY        ", {1, 3, 5, 7}},
      {"PRESS SPACE THEN RIGHT ARROW", {4}},
      {"PRESS SPACE  OR Q)UIT", {6, 251}},
      {"PRESS RIGHT ARROW KEY  OR Q)UIT", {8, 15, 16, 22, 36, 88}},
      {"PRESS THE ENTER KEY THEN RIGHT ARROW      ", {10, 11, 17, 37, 165}},
      {"PRESS THE ENTER KEY OR  Q)UIT             ", {12, 14, 18, 20, 21, 24, 26, 28, 225}},
      {"PRESS SPACE OR R)EPEAT OR Q)UIT      ", {13, 135}},
      {"PRESS THE UP ARROW  KEY  OR Q)UIT      ", {9, 19, 23, 25, 226}},
      {"PRESS UPARROW OR R)ESEARCH OR Q)UIT      ", {27}},
  };
  std::map<int, std::string> m;
  for (const auto& [prompt, pages] : table)
    for (int p : pages) m[p] = prompt;
  return m;
}();

// The number written into a line: its digits, in order.
std::string Digits(std::string_view line) {
  std::string d;
  for (char c : line)
    if (std::isdigit(static_cast<unsigned char>(c))) d += c;
  return d;
}

TEST(WavePages, HoldExactlyTheNumberedPagesInOrder) {
  std::vector<int> expected, held;
  for (const Quoted& q : kQuoted) expected.push_back(q.number);
  for (const WavePage& p : WavePages()) held.push_back(p.number);
  EXPECT_EQ(held, expected);
  for (int unknown : {0, -1, 29, 35, 38, 250, 252, 32767}) EXPECT_EQ(FindWavePage(unknown), nullptr);
}

TEST(WavePages, QuotedLinesPromptsAndMarks) {
  for (const Quoted& q : kQuoted) {
    SCOPED_TRACE("page " + std::to_string(q.number));
    const WavePage* p = FindWavePage(q.number);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->number, q.number);
    EXPECT_EQ(p->lines[0], q.first);
    EXPECT_EQ(p->lines[11], q.last);
    EXPECT_EQ(p->prompt, kPrompt.at(q.number));

    std::string mark = std::to_string(q.number);
    if (q.number == 37) mark = "17";
    if (q.number == 6 || q.number == 20 || q.number == 22 || q.number == 251) mark = "";
    EXPECT_EQ(Digits(p->lines[11]), mark);
  }
  for (const QuotedBody& b : kQuotedBody)
    EXPECT_EQ(FindWavePage(b.number)->lines[static_cast<std::size_t>(b.line - 1)], b.text)
        << "page " << b.number << " line " << b.line;
}

TEST(WavePages, BodyLinesAreSixteenColumnsAndHyphenatedIntoTheNextLine) {
  std::set<std::pair<int, int>> quoted;
  for (const QuotedBody& b : kQuotedBody) quoted.insert({b.number, b.line});
  for (const WavePage& p : WavePages()) {
    for (int m = 1; m <= 12; ++m) {
      const std::string_view line = p.lines[static_cast<std::size_t>(m - 1)];
      SCOPED_TRACE("page " + std::to_string(p.number) + " line " + std::to_string(m) + " \"" +
                   std::string(line) + "\"");
      EXPECT_GE(line.size(), 15u);
      EXPECT_LE(line.size(), 17u);
      if (m >= 2 && m <= 11 && !quoted.count({p.number, m})) {
        EXPECT_EQ(line.size(), 16u);
      }
      // No body text runs past the 16 columns the window draws.
      if (line.size() > 16) {
        EXPECT_EQ(line.substr(16).find_first_not_of(' '), std::string_view::npos);
      }
      // A word broken at the line end goes on, in lower case, on the next line.
      const auto end = line.find_last_not_of(' ');
      if (m < 12 && end != std::string_view::npos && line[end] == '-' && end > 0 &&
          std::isalpha(static_cast<unsigned char>(line[end - 1]))) {
        const std::string_view next = p.lines[static_cast<std::size_t>(m)];
        ASSERT_FALSE(next.empty());
        EXPECT_TRUE(std::islower(static_cast<unsigned char>(next[0])));
      }
    }
  }
}

// --- wavetext on the screen ---------------------------------------------------

struct Screen {
  Adapter adapter;
  int left, top, right, bottom;   // page window
  int outer_left, outer_right;    // outer frame, x
  int outer_top, outer_bottom;    // outer frame, y
  int prompt_x, prompt_y, strip_top;
  int pitch;
};
void PrintTo(const Screen& s, std::ostream* os);

const Screen kVGA{Adapter::VGA, 10, 200, 298, 408, 6, 302, 198, 410, 20, 457, 457, 16};
const Screen kCGA{Adapter::CGA, 5, 83, 149, 187, 3, 151, 82, 188, 10, 190, 190, 8};
// 640 x 350: thirteen 16-pixel lines from the usual top would end at 354,
// below the screen; the window is raised so that its outer frame, thick
// too, ends a pixel row above the prompt.
const Screen kEGA{Adapter::EGA, 10, 120, 298, 328, 6, 302, 118, 330, 20, 333, 333, 16};

int MaxX(Adapter a) { return a == Adapter::CGA ? 319 : 639; }
int MaxY(Adapter a) { return a == Adapter::CGA ? 199 : a == Adapter::EGA ? 349 : 479; }
const char* Name(Adapter a) { return a == Adapter::CGA ? "CGA" : a == Adapter::EGA ? "EGA" : "VGA"; }

void PrintTo(const Screen& s, std::ostream* os) { *os << Name(s.adapter); }

class Wavetext : public ::testing::TestWithParam<Screen> {
 protected:
  // Starts the program's display and shows `pages` in turn, from the window
  // variables a fresh program has.
  void Show(Rig& rig, const std::vector<int>& pages) {
    rig.run([&] {
      Initialize(session_.windows, session_.apparatus);
      for (int page : pages) wavetext(session_.windows, page);
    });
  }
  Session session_;
  static std::vector<std::string> From(const std::vector<std::string>& calls, const std::string& op) {
    std::vector<std::string> v;
    for (const std::string& c : calls)
      if (c.rfind(op + " ", 0) == 0 || c == op) v.push_back(c);
    return v;
  }
};

TEST_P(Wavetext, PlacesTheWindowAndThePrompt) {
  const Screen& s = GetParam();
  Rig rig("", s.adapter, {"OutTextXY", "Rectangle", "SetTextStyle", "SetUserCharSize"});
  Show(rig, {1});
  EXPECT_EQ(session_.windows.demo.XDIM1, s.left);
  EXPECT_EQ(session_.windows.demo.YDIM1, s.top);
  EXPECT_EQ(session_.windows.demo.xloc1, s.right);
  EXPECT_EQ(session_.windows.yloc1, s.bottom);
  EXPECT_EQ(s.bottom - s.top, 13 * s.pitch);

  const auto calls = rig.calls();
  const auto rects = From(calls, "Rectangle");
  ASSERT_EQ(rects.size(), 2u);
  EXPECT_EQ(rects[0], "Rectangle " + std::to_string(s.left) + " " + std::to_string(s.top) + " " +
                          std::to_string(s.right) + " " + std::to_string(s.bottom));
  EXPECT_EQ(rects[1], "Rectangle " + std::to_string(s.outer_left) + " " +
                          std::to_string(s.outer_top) + " " + std::to_string(s.outer_right) + " " +
                          std::to_string(s.outer_bottom));
  // The window, outer frame included, stays left of the wall, inside the
  // screen and above the prompt.
  EXPECT_LT(s.outer_right, session_.apparatus.x1line);
  EXPECT_LE(s.outer_bottom, MaxY(s.adapter));
  EXPECT_LT(s.outer_bottom, s.prompt_y);

  const auto texts = From(calls, "OutTextXY");
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(), "OutTextXY " + std::to_string(s.prompt_x) + " " +
                              std::to_string(s.prompt_y) + " \"PRESS THE  ENTER  KEY        \"");
  const auto styles = From(calls, "SetTextStyle");
  ASSERT_FALSE(styles.empty());
  if (s.adapter != Adapter::CGA) {
    EXPECT_EQ(styles.back(), "SetTextStyle 0 0 2");
    EXPECT_EQ(From(calls, "SetUserCharSize").back(), "SetUserCharSize 2 1 1 1");
  } else {
    EXPECT_EQ(styles.back(), "SetTextStyle 0 0 1");
  }

  // The transcript: the page's twelve lines and the empty thirteenth.
  const WavePage& p = *FindWavePage(1);
  std::vector<std::string> expected = {"--- page " + std::to_string(s.left) + " " +
                                       std::to_string(s.top) + " " + std::to_string(s.right) +
                                       " " + std::to_string(s.bottom)};
  for (std::string_view line : p.lines) {
    std::string t(line.substr(0, 16));
    t.erase(t.find_last_not_of(' ') + 1);
    expected.push_back(t);
  }
  expected.push_back("");
  EXPECT_EQ(rig.transcript_lines(), expected);
}

// The pictures leave the thick line style, in which the frame reaches a
// pixel further out; the raised window's frame still leaves the pixel row
// above the prompt blank.
TEST(WavetextRaised, TheThickFrameClearsThePromptRow) {
  Session session;
  Rig rig("", Adapter::EGA);
  rig.run([&] {
    Initialize(session.windows, session.apparatus);
    SetLineStyle(SolidLn, 0, ThickWidth);
    wavetext(session.windows, 14);
  });
  const Surface& px = rig.runtime.surface();
  const int background = px.get(px.width() - 1, 0), prompt = kEGA.prompt_y;
  int frame = 0, row = 0;
  for (int x = 0; x <= kEGA.outer_right + 1; ++x) {
    frame += px.get(x, prompt - 2) != background;
    row += px.get(x, prompt - 1) != background;
  }
  EXPECT_GT(frame, 0);
  EXPECT_EQ(row, 0);
}

TEST_P(Wavetext, ClearsThePreviousWindowAndThePromptStrip) {
  const Screen& s = GetParam();
  Rig rig("", s.adapter, {"SetViewPort", "ClearViewPort"});
  Show(rig, {14, 15});
  const auto calls = rig.calls();
  const std::string window = "SetViewPort " + std::to_string(s.left) + " " +
                             std::to_string(s.top) + " " + std::to_string(s.right) + " " +
                             std::to_string(s.bottom) + " 1";
  const std::string strip = "SetViewPort 0 " + std::to_string(s.strip_top) + " " +
                            std::to_string(MaxX(s.adapter)) + " " +
                            std::to_string(MaxY(s.adapter)) + " 1";
  const std::string frame = "SetViewPort " + std::to_string(s.outer_left) + " " +
                            std::to_string(s.outer_top) + " " + std::to_string(s.outer_right) +
                            " " + std::to_string(s.outer_bottom) + " 1";
  const auto at = std::find(calls.begin(), calls.end(), window);
  ASSERT_NE(at, calls.end());
  ASSERT_GE(calls.end() - at, 6);
  EXPECT_EQ(at[1], "ClearViewPort");
  EXPECT_EQ(at[2], frame);  // the outer frame with it
  EXPECT_EQ(at[3], "ClearViewPort");
  EXPECT_EQ(at[4], strip);
  EXPECT_EQ(at[5], "ClearViewPort");

  // Nothing of page 14 is left: the screen is the one page 15 alone gives.
  Rig alone("", s.adapter);
  Show(alone, {15});
  const Surface& a = rig.runtime.surface();
  const Surface& b = alone.runtime.surface();
  ASSERT_EQ(a.width(), b.width());
  EXPECT_TRUE(std::equal(a.data(), a.data() + a.width() * a.height(), b.data()));
}

TEST_P(Wavetext, PagesKeepTheirDoubleFrameInTheXorMode) {
  // Steps of the mystery leave the XOR write mode on; a page drawn over the
  // last one still shows both frames.
  const Screen& s = GetParam();
  for (bool xor_mode : {false, true}) {
    SCOPED_TRACE(xor_mode);
    Rig rig("", s.adapter);
    Session session;
    rig.run([&] {
      Initialize(session.windows, session.apparatus);
      session.windows.demo = {};
      wavetext(session.windows, 225);
      if (xor_mode) SetWriteMode(XORPut);
      wavetext(session.windows, 226);
    });
    const Surface& screen = rig.runtime.surface();
    const int mid = (s.top + s.bottom) / 2;
    EXPECT_NE(screen.get(s.outer_left, mid), screen.get(s.outer_left + 1, mid));
    EXPECT_NE(screen.get(s.left, mid), screen.get(s.left + 1, mid));
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, Wavetext, ::testing::Values(kVGA, kCGA, kEGA),
                         [](const auto& info) { return std::string(Name(info.param.adapter)); });

TEST(WavetextLines, FifteenColumnLinesOfPage165) {
  // "lot of frequen-" is one blank short of the measure and is spread to the
  // right edge; "more over a    " is five short and drawn as it stands.
  Rig rig("", Adapter::VGA, {"OutTextXY"});
  rig.run([] {
    Session s;
    Initialize(s.windows, s.apparatus);
    wavetext(s.windows, 165);
  });
  std::map<int, std::vector<std::pair<int, std::string>>> rows;
  for (const std::string& c : rig.calls()) {
    int x = 0, y = 0;
    char ch[4] = {};
    if (std::sscanf(c.c_str(), "OutTextXY %d %d \"%1[^\"]\"", &x, &y, ch) == 3) rows[y].push_back({x, ch});
  }
  const int x0 = 10 + 16, line10 = 200 + 9 * 16 + 8, line11 = 200 + 10 * 16 + 8;
  ASSERT_EQ(rows[line11].size(), 16u);
  EXPECT_EQ(rows[line11][14], std::make_pair(x0 + 15 * 16, std::string("-")));
  ASSERT_EQ(rows[line10].size(), 16u);
  EXPECT_EQ(rows[line10][10], std::make_pair(x0 + 10 * 16, std::string("a")));
}

TEST(WavetextLines, LastLinesThatRunIntoThemselvesAreMended) {
  // After the writer: page 25's mark is drawn again half a character to the
  // right of "probability---"; page 23's lone stop goes up after "again with Up";
  // a page with a blank before its mark gets nothing more.
  const int x0 = 10 + 16, line11 = 200 + 10 * 16 + 8, line12 = 200 + 11 * 16 + 8;
  const struct {
    int page;
    std::vector<std::string> after;  // the calls between the writer and the prompt
  } cases[] = {
      {25,
       {"SetViewPort " + std::to_string(x0 + 14 * 16) + " " + std::to_string(line12) + " " +
            std::to_string(x0 + 16 * 16 - 1) + " " + std::to_string(line12 + 15) + " 1",
        "ClearViewPort", "SetViewPort 0 0 639 479 1",
        "OutTextXY " + std::to_string(x0 + 14 * 16 + 8) + " " + std::to_string(line12) + " \"2\"",
        "OutTextXY " + std::to_string(x0 + 15 * 16 + 8) + " " + std::to_string(line12) + " \"5\""}},
      {23,
       {"SetViewPort " + std::to_string(x0 + 10 * 16) + " " + std::to_string(line12) + " " +
            std::to_string(x0 + 11 * 16 - 1) + " " + std::to_string(line12 + 15) + " 1",
        "ClearViewPort", "SetViewPort 0 0 639 479 1",
        // "again with Up" is stretched to the measure: it ends 236 pixels in.
        "OutTextXY " + std::to_string(x0 + 236) + " " + std::to_string(line11) + " \".\""}},
      {24, {}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.page);
    Rig rig("", Adapter::VGA, {"OutTextXY", "SetViewPort", "ClearViewPort"});
    Session session;
    rig.run([&] {
      Initialize(session.windows, session.apparatus);
      wavetext(session.windows, k.page);
    });
    const auto calls = rig.calls();
    // The writer's last character is line 13's 16th; the prompt comes last,
    // after the full-screen viewport.
    ASSERT_GE(calls.size(), 2u);
    std::size_t writer_end = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
      if (calls[i].rfind("OutTextXY " + std::to_string(x0 + 15 * 16) + " " +
                             std::to_string(200 + 12 * 16 + 8) + " ",
                         0) == 0)
        writer_end = i;
    ASSERT_GT(writer_end, 0u);
    const std::vector<std::string> after(calls.begin() + static_cast<long>(writer_end) + 1,
                                         calls.end() - 2);
    EXPECT_EQ(after, k.after);
  }
}

TEST(WavetextLines, UnknownPageDrawsNothing) {
  Rig rig("", Adapter::VGA);
  std::vector<std::uint8_t> before, after;
  Session s;
  rig.run([&] {
    Initialize(s.windows, s.apparatus);
    s.windows.demo = {1, 2, 3};
    const Surface& screen = Runtime::current().surface();
    before.assign(screen.data(), screen.data() + screen.width() * screen.height());
    Delay(1);  // marks where the page would begin in the trace
    wavetext(s.windows, 29);
    after.assign(screen.data(), screen.data() + screen.width() * screen.height());
  });
  EXPECT_EQ(rig.calls().back(), "Delay 1");
  EXPECT_EQ(before, after);
  EXPECT_EQ(s.windows.demo.XDIM1, 1);
  EXPECT_EQ(s.windows.demo.YDIM1, 2);
  EXPECT_EQ(s.windows.demo.xloc1, 3);
#ifdef NDEBUG
  EXPECT_TRUE(rig.transcript_lines().empty());
#else
  EXPECT_EQ(rig.transcript_lines(), std::vector<std::string>{"wavetext: unknown page 29"});
#endif
}

}  // namespace
}  // namespace qm::test
