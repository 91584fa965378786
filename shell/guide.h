// SPDX-License-Identifier: GPL-3.0-or-later
// What the program tells the front ends about itself: the keys it reads, for
// the help panel, and its chapters, each a key script from start-up (VGA; on
// the other displays most reach the same page).
#pragma once

#include <array>
#include <string_view>

#include "platform/chapter.h"

namespace qm {

// The help panel's section on the program's own keys.
inline constexpr std::array<std::string_view, 6> kHelpKeys = {
    "  Enter, Space      go on, where the page's prompt names that key",
    "  Right arrow       push an animation on",
    "  Up arrow          the steps a page asks for (catching the photon)",
    "  R                 repeat, or go on where a page says so",
    "  Q                 leave a demonstration; in the main menu, end",
    "  A to D, 1 to 4    choose a menu entry",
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

}  // namespace qm
