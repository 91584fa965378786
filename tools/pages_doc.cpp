// SPDX-License-Identifier: GPL-3.0-or-later
// Writes docs/pages.md on standard output: every text page the program
// shows, demonstration by demonstration, in the order a run meets them, each
// with the keys its prompt names. The lines are given as the window writer
// draws them (cut to the page's measure; a line it leaves out is empty).
// With --catalogue it writes the same pages for the translation tools
// (tools/texts.py): each page's name, measure and line count, its lines as
// running text (common/running_text.h, with "\n" and "\\" escaped) and its
// prompt, one field a line:
//   page<TAB>NAME<TAB>MEASURE<TAB>LINES / text<TAB>TEXT / prompt<TAB>TEXT / end
#include <algorithm>
#include <utility>
#include <iostream>
#include <sstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "apps/live_content.h"
#include "apps/translations.h"
#include "beamsplitter/mirror_pages.h"
#include "game/fight_pages.h"
#include "photons/lab_pages.h"
#include "shell/pages.h"
#include "shell/title.h"
#include "common/page_writer.h"
#include "common/running_text.h"
#include "common/texts.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/language.h"
#include "platform/utf8.h"
#include "doubleslit/wave_page_texts.h"

namespace {

using qm::mirror::Page;
namespace mp = qm::mirror::pages;
namespace gp = qm::game::pages;

std::string Trimmed(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(s.substr(0, end + 1));
}

// Lines with text that the writer leaves out (too many trailing blanks):
// only these two headings are meant to be lost that way; any other is a
// sentence cut short on screen.
constexpr std::string_view kMeantToBeLost[] = {"SO WHAT?", "Pages 36-47"};

// Whether the output is the catalogue rather than the document.
bool& CatalogueMode() {
  static bool on = false;
  return on;
}

// The name of the page being written, from its heading; a step's second
// page gets "/2".
std::string& PageName() {
  static std::string name;
  return name;
}

int& LostLines() {
  static int count = 0;
  return count;
}

void CheckLost(std::string_view text) {
  const std::string trimmed = Trimmed(text.substr(text.find_first_not_of(' ')));
  for (std::string_view meant : kMeantToBeLost) {
    if (trimmed == meant) return;
  }
  std::cerr << "qm_pages: a line with text is not drawn (more than " << qm::kMostTrailingBlanksDrawn
            << " trailing blanks): \"" << trimmed << "\"\n";
  ++LostLines();
}

// The lines as drawn: each on the measure of line 1, and empty where the
// writer leaves it out. Blank lines at the end are dropped.
std::vector<std::string> Drawn(std::span<const std::string_view> lines) {
  std::vector<std::string> out;
  if (lines.empty()) return out;
  // The measure and the blanks count letters, not bytes.
  const int measure = qm::utf8::Length(lines.front());
  for (std::string_view line : lines) {
    std::string cut(line.substr(0, qm::utf8::Offset(line, measure)));
    cut.append(static_cast<std::size_t>(std::max(0, measure - qm::utf8::Length(cut))), ' ');
    const auto end = cut.find_last_not_of(' ');
    const int trailing = end == std::string::npos
                             ? measure
                             : measure - qm::utf8::Length(std::string_view(cut).substr(0, end + 1));
    const bool drawn = trailing <= qm::kMostTrailingBlanksDrawn;
    if (!drawn && end != std::string::npos) CheckLost(cut);
    out.push_back(drawn ? Trimmed(cut) : std::string());
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

void CatalogueBlock(std::span<const std::string_view> lines, std::string_view prompt) {
  const std::size_t measure = lines.empty() ? 0 : lines.front().size();
  std::string text;
  for (const char c : qm::RunningText(lines)) {
    if (c == '\n') text += "\\n";
    else if (c == '\\') text += "\\\\";
    else text += c;
  }
  std::cout << "page\t" << PageName() << "\t" << measure << "\t" << lines.size() << "\n";
  std::cout << "text\t" << text << "\n";
  if (!prompt.empty()) std::cout << "prompt\t" << Trimmed(prompt) << "\n";
  std::cout << "end\n";
  PageName() += "/2";
}

void Block(std::span<const std::string_view> lines) {
  if (CatalogueMode()) return CatalogueBlock(lines, {});
  std::cout << "```\n";
  for (const std::string& line : Drawn(qm::TranslatedPage(lines).value_or(lines)))
    std::cout << line << "\n";
  std::cout << "```\n\n";
}

void Heading(std::string_view title) {
  PageName() = title;
  if (!CatalogueMode()) std::cout << "#### " << title << "\n\n";
}

// A prompt, shown in `context` (the catalogue's name for it).
void Prompt(std::string_view context, std::string_view prompt) {
  if (CatalogueMode()) {
    std::cout << "prompt\t" << context << "\t" << Trimmed(prompt) << "\n";
    return;
  }
  const std::string english = Trimmed(prompt);
  std::cout << "Prompt: `" << qm::Said(context, english) << "`\n\n";
}

void WavePage(int number) {
  const qm::WavePage* page = qm::FindWavePage(number);
  if (page == nullptr) return;
  Heading("Page " + std::to_string(number));
  if (CatalogueMode()) return CatalogueBlock(page->lines, page->prompt);
  Block(page->lines);
  Prompt("prompt", page->prompt);
}

void WavePages(std::initializer_list<int> numbers) {
  for (int n : numbers) WavePage(n);
}

// A step of the mirror demonstration or the game: its pages, shown together
// (a left page and the bottom page that continues it).
void Step(std::string_view title, std::initializer_list<const Page*> step) {
  Heading(title);
  for (const Page* page : step) Block(page->lines);
}


// The document's own words (its headings and notes) go to standard output
// only in document mode.
struct Words {
  template <typename T>
  Words& operator<<(const T& text) {
    if (!CatalogueMode()) std::cout << text;
    return *this;
  }
};

// The heading's name of each language of the program's texts.
constexpr std::pair<std::string_view, std::string_view> kLanguageNames[] = {
    {"en", ""}, {"de", " (Deutsch)"}, {"fr", " (français)"}, {"es", " (español)"}};

std::string_view LanguageName(std::string_view code) {
  for (const auto& [c, name] : kLanguageNames) {
    if (c == code) return name;
  }
  return {};
}

// The document, in the language of the run it is written in.
int Document();

}  // namespace

int main(int argc, char** argv) {
  CatalogueMode() = argc == 2 && std::string_view(argv[1]) == "--catalogue";
  const bool language = argc == 3 && std::string_view(argv[1]) == "--language" &&
                        (std::string_view(argv[2]) == "en" || !LanguageName(argv[2]).empty());
  if (argc > 1 && !CatalogueMode() && !language) {
    std::cerr << "usage: qm_pages [--catalogue | --language de|fr|es|en]\n";
    return 2;
  }
  // The texts' language is the run's: the pages are written inside a run
  // of the headless platform, which draws nothing.
  std::ostringstream unused;
  qm::HeadlessBackend backend(qm::KeyScript{}, qm::Adapter::VGA, 0, unused);
  qm::RunOptions options;
  if (language) {
    options.language = argv[2];
    options.texts = qm::CompiledTexts(options.language);
  }
  qm::Runtime rt(backend, options);
  int status = 0;
  rt.run([&] { status = Document(); });
  return status;
}

namespace {

int Document() {
  Words words;
  words << "# The pages of QUANTAMIRAGE" << LanguageName(qm::RunLanguage()) << "\n\n"
               "Every text page the program shows, in the order a run meets them, so that a\n"
               "teacher can read them before class. Each double-slit page has its key prompt\n"
               "below the picture; the other pages carry their keys in their last lines.\n"
               "Generated from the page data by `make pages`; do not edit by hand.\n\n";
  if (qm::RunLanguage() != "en") {
    words << "The pages and prompts are in the program's translation; those not yet\n"
             "translated are in English. The headings are the English edition's.\n\n";
  }

  words << "## Start\n\n";
  Heading("Title screen");
  Prompt("Title screen", qm::title::kPrompt);
  Heading("Introduction");
  Block(qm::pages::kIntroduction);

  words << "## A. Young diffraction experiment\n\n"
               "Sub-menu choice 1 shows all three parts in turn; choices 2, 3 and 4 show one\n"
               "each.\n\n";
  words << "### Waves (choices 1 and 2)\n\n";
  WavePages({1, 2, 3, 4, 5, 6});
  words << "### Photons counted (choices 1 and 3)\n\n";
  WavePages({7, 8, 88, 10, 9, 11, 12, 13, 135});
  words << "### A mystery with photons only (choices 1 and 4)\n\n";
  WavePages({14, 15, 16, 165, 17, 18, 19, 20, 21, 22, 36, 37, 225, 226, 23, 24, 25, 26, 27, 28,
             251});

  words << "## B. Silvered mirror experiments\n\n";
  Heading("Recap (only after a double-slit choice)");
  Block(qm::pages::kRecap);
  Heading("Further experiments");
  Block(qm::pages::kFurtherExperiments);
  Step("Menu", {&mp::kMenu});
  words << "### 1. The delayed-choice demonstration\n\n";
  Step("Both paths open", {&mp::kP1, &mp::kP2});
  Step("The halves cancel", {&mp::kP3, &mp::kP4});
  Step("Tipping the plate", {&mp::kP5});
  Step("The plate upright", {&mp::kP19});
  Step("The plate facing you", {&mp::kP20});
  Step("A Pockels cell in the lower path", {&mp::kP21, &mp::kP22});
  Step("The cell switched on", {&mp::kP18});
  Step("The lower half turned aside", {&mp::kP6, &mp::kP7});
  Step("A second Pockels cell", {&mp::kP8, &mp::kP9});
  Step("The second cell finds nothing", {&mp::kP10, &mp::kP11});
  Step("Moving the second cell up", {&mp::kP12, &mp::kP13});
  Step("Both cells at once?", {&mp::kP14, &mp::kP15});
  Step("Two clicks from one photon?", {&mp::kP16, &mp::kP17});
  words << "### 2. The fight for the photon\n\n";
  Step("Game menu", {&gp::kMenu});
  Step("Simple fight: the halves reach both detectors", {&gp::kP23});
  Step("Simple fight: the computer won", {&gp::kP24});
  Step("Simple fight: you won", {&gp::kP25});
  Step("Difficult fight", {&gp::kP26, &gp::kP27});
  Step("Each heat", {&gp::kP28});
  Step("After a heat you won", {&gp::kHeatYours});
  Step("After a heat the computer won", {&gp::kHeatComputers});
  Step("Game over", {&gp::kP29});
  Heading("On screens below 640 x 480, instead of the experiments");
  Block(mp::kNeedsVga);

  words << "## C. References\n\n";
  PageName() = "References";
  Block(qm::pages::kReferences);

  words << "## D. Photon by photon\n\n"
           "The lab's first page; E in the lab shows the other three in turn and then\n"
           "returns to the lab.\n\n";
  namespace lp = qm::photons::pages;
  Heading("The lab");
  Block(lp::kFirst);
  Heading("What the dots show (E)");
  Block(lp::kDots);
  Heading("Which hole?");
  Block(lp::kWhichHole);
  Heading("Chance, not clockwork");
  Block(lp::kChance);

  words << "## After every choice: the closing page\n\n";
  PageName() = "Closing page";
  Block(qm::pages::kClosing);
  // The help panel's lines that come from the program and its chapters, and
  // the chapters' descriptions in the web page's list.
  if (CatalogueMode()) {
    for (const std::string& line : qm::help_texts()) std::cout << "said\thelp panel\t" << line << "\n";
    for (const qm::Chapter& c : qm::kChapters) std::cout << "said\tchapter\t" << c.description << "\n";
  }
  return LostLines() == 0 ? 0 : 1;
}

}  // namespace
