// Named moments a teacher may want to start at: each a key script from
// start-up (VGA; on the other displays most reach the same page). Used by the
// desktop's --chapter, the web page's #chapter= and chapter list, and the
// help panel.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

struct Chapter {
  std::string_view name;         // one lower-case word, for a command line and an address
  std::string_view description;  // a short line for lists and the help panel
  std::string_view keys;         // the key script that reaches it
};

inline constexpr std::array<Chapter, 9> kChapters = {{
    {"waves", "the two waves from the holes meet at the plate",
     "{enter}{enter}A2{enter}{right}{right*5}"},
    {"plate", "the plate turned to face you shows the bands",
     "{enter}{enter}A2{enter}{right}{right*5}{enter} {right}{wait 2000}{right*5}{enter}"},
    {"countplot", "the photon counter's count plot",
     "{enter}{enter}A3{enter}{right}{right*5}{enter}{right}{up}{enter}{right}{wait 1000}{right*4}{enter}"},
    {"halves", "one photon's two halves just past the holes",
     "{enter}{enter}A4{enter}{right}{right}{enter}{right*4}{enter}{wait 500}{right*4}{enter}{up}{enter}{enter}"
     "{right}{right}{right}{right}{enter}{up}{up}{wait 500}{right}"},
    {"catch", "the counter catches the lower half",
     "{enter}{enter}A4{enter}{right}{right}{enter}{right*4}{enter}{wait 500}{right*4}{enter}{up}{enter}{enter}"
     "{right}{right}{right}{right}{enter}{up}{up}{wait 500}{right}{up*7}"},
    {"collapse", "the upper half's probability collapses to zero",
     "{enter}{enter}A4{enter}{right}{right}{enter}{right*4}{enter}{wait 500}{right*4}{enter}{up}{enter}{enter}"
     "{right}{right}{right}{right}{enter}{up}{up}{wait 500}{right}{up*7}{enter}{up}{wait 500}{space}"},
    {"rings", "the half-silvered mirror's ring pattern",
     "{enter}{enter}B{enter}1{enter}{space}{right}{enter}"},
    {"heat", "a heat of the difficult fight for the photon",
     "{enter}{enter}B{enter}22{space}{wait 9000}x"},
    {"photons", "photon by photon: the two-hole lab, ready", "{enter}{enter}D "},
}};

// The chapter of that name, or nullptr.
const Chapter* find_chapter(std::string_view name);

// One line a chapter, "name  description", for --chapter list and the help
// panel; each at most `width` characters.
std::vector<std::string> chapter_lines(std::size_t width);

// The chapters for the help panel: a heading that says how to start at one
// (`start_with`), then the chapter lines, indented; each at most `width`.
std::vector<std::string> chapter_help(std::string_view start_with, std::size_t width);

}  // namespace qm
