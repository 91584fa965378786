// Writes docs/pages.md on standard output: every text page the program
// shows, demonstration by demonstration, in the order a run meets them, each
// with the keys its prompt names. The lines are given as the window writer
// draws them (cut to the page's measure; a line it leaves out is empty).
#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "beamsplitter/mirror_pages.h"
#include "game/fight_pages.h"
#include "photons/lab_pages.h"
#include "shell/pages.h"
#include "shell/title.h"
#include "common/page_writer.h"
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
  const std::size_t measure = lines.front().size();
  for (std::string_view line : lines) {
    std::string cut(line.substr(0, std::min(measure, line.size())));
    cut.resize(measure, ' ');
    const auto end = cut.find_last_not_of(' ');
    const std::size_t trailing = end == std::string::npos ? measure : measure - end - 1;
    const bool drawn = static_cast<int>(trailing) <= qm::kMostTrailingBlanksDrawn;
    if (!drawn && end != std::string::npos) CheckLost(cut);
    out.push_back(drawn ? Trimmed(cut) : std::string());
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

void Block(std::span<const std::string_view> lines) {
  std::cout << "```\n";
  for (const std::string& line : Drawn(lines)) std::cout << line << "\n";
  std::cout << "```\n\n";
}

void Heading(std::string_view title) { std::cout << "#### " << title << "\n\n"; }

void Prompt(std::string_view prompt) {
  std::cout << "Prompt: `" << Trimmed(prompt) << "`\n\n";
}

void WavePage(int number) {
  const qm::WavePage* page = qm::FindWavePage(number);
  if (page == nullptr) return;
  Heading("Page " + std::to_string(number));
  Block(page->lines);
  Prompt(page->prompt);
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

}  // namespace

int main() {
  std::cout << "# The pages of QUANTAMIRAGE\n\n"
               "Every text page the program shows, in the order a run meets them, so that a\n"
               "teacher can read them before class. Each double-slit page has its key prompt\n"
               "below the picture; the other pages carry their keys in their last lines.\n"
               "Generated from the page data by `make pages`; do not edit by hand.\n\n";

  std::cout << "## Start\n\n";
  Heading("Title screen");
  Prompt(qm::title::kPrompt);
  Heading("Introduction");
  Block(qm::pages::kIntroduction);

  std::cout << "## A. Young diffraction experiment\n\n"
               "Sub-menu choice 1 shows all three parts in turn; choices 2, 3 and 4 show one\n"
               "each.\n\n";
  std::cout << "### Waves (choices 1 and 2)\n\n";
  WavePages({1, 2, 3, 4, 5, 6});
  std::cout << "### Photons counted (choices 1 and 3)\n\n";
  WavePages({7, 8, 88, 10, 9, 11, 12, 13, 135});
  std::cout << "### A mystery with photons only (choices 1 and 4)\n\n";
  WavePages({14, 15, 16, 165, 17, 18, 19, 20, 21, 22, 36, 37, 225, 226, 23, 24, 25, 26, 27, 28,
             251});

  std::cout << "## B. Silvered mirror experiments\n\n";
  Heading("Recap (only after a double-slit choice)");
  Block(qm::pages::kRecap);
  Heading("Further experiments");
  Block(qm::pages::kFurtherExperiments);
  Step("Menu", {&mp::kMenu});
  std::cout << "### 1. The delayed-choice demonstration\n\n";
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
  std::cout << "### 2. The fight for the photon\n\n";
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

  std::cout << "## C. References\n\n";
  Block(qm::pages::kReferences);

  std::cout << "## D. Photon by photon\n\n"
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

  std::cout << "## After every choice: the closing page\n\n";
  Block(qm::pages::kClosing);
  return LostLines() == 0 ? 0 : 1;
}
