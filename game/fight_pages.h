// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the photon game's pages, line by line, each with its window
// and the blank fill of lines 1 to 20. A left page is 19 lines of at most 20
// characters (line 1, which sets the measure, exactly 20), a bottom page 5
// lines of 49; a bottom page continues the left page before it.
#pragma once

#include <string_view>

#include "beamsplitter/mirror_stage.h"

namespace qm::game::pages {

using mirror::Page;
using mirror::TextWindow;

// Constant texts for the photon fight, each an array of lines followed by the page that gives it a
// window and a fill. PhotonFight passes these pages to Show, and the waits and polls for keys
// stand in the code around each call. A prompt such as PRESS UPARROW is therefore only text: a new
// wording needs the matching change in photon_fight.cpp, and the reverse.
inline constexpr std::string_view kMenuLines[] = {
    "MAKE ANOTHER SELECTION                           ",
    " 1. Simple fight for photon.                     ",
    "                                                 ",
    " 2. Difficult fight for photon                   ",
    "                        PRESS 1 or 2 or  Quit    ",
};
// Run shows this before MenuChoice: Q leaves the game, 2 starts the difficult fight, and the other
// choice starts the simple one.
inline constexpr Page kMenu{TextWindow::Bottom, 56, kMenuLines};

inline constexpr std::string_view kP23Lines[] = {
    "The light wave has reached your detector and the ",
    "program detector at the same time. In nature one ",
    "of them, by chance, clicks; this scripted fight  ",
    "gives the photon to each side in turn. Now fight ",
    "and advance your detector.    PRESS UPARROW      ",
};
// Shown before the first passage, so the text stands while the wave travels; the wait for the up
// arrow comes in the first round of the loop.
inline constexpr Page kP23{TextWindow::Bottom, 56, kP23Lines};

inline constexpr std::string_view kP24Lines[] = {
    "This time the computer won. Now press uparrow and",
    "grab the photon again.                           ",
    "                                                 ",
    "                                                 ",
    "                          PRESS UPARROW          ",
};
// Shown after a passage run with prowin_ set. With no quit that is rounds 3, 4 and 5, so three
// times in a simple fight.
inline constexpr Page kP24{TextWindow::Bottom, 56, kP24Lines};

// Closes each round from the second to the fifth; after Enter the lower half is removed first,
// then the upper one.
inline constexpr std::string_view kP25Lines[] = {
    "You have won the fight for the photon.  Turn off ",
    "the probability wave and gobble up the hard-won  ",
    "photon. Then give the computer a chance and let  ",
    "its detector advance. You do all of this simply  ",
    "by pressing Enter.             PRESS ENTER       ",
};
inline constexpr Page kP25{TextWindow::Bottom, 56, kP25Lines};

inline constexpr std::string_view kP26Lines[] = {
    "You have cycled the ",
    "simple sequence of  ",
    "the fight. Now com- ",
    "pete: as the halves ",
    "of the wave leave   ",
    "the beam splitter,  ",
    "the computer moves  ",
    "the program detector",
    "toward its half, and",
    "you push yours, one ",
    "step for each press ",
    "of the up arrow. In ",
    "this game the detec-",
    "tor the wave reaches",
    "first scores; in na-",
    "ture, being first   ",
    "gives no edge. If,  ",
    "timing your steps,  ",
    "you move up wisely ",
};
// Its last line breaks off in mid-sentence and kP27 finishes it. hardfight shows both with no wait
// between, so edit the two together.
inline constexpr Page kP26{TextWindow::Left, 31, kP26Lines};

// The five heats named here come from the end test in hardfight: at ten detector steps a heat,
// promov_ is 50 after the fifth, and Round(4 * 10 / 3.1) + 400 gives 413.
inline constexpr std::string_view kP27Lines[] = {
    "you will be able to catch the photon before the  ",
    "computer does. A perfect score, 3 to 2, is the   ",
    "nearest five heats come to nature's 50:50. Too   ",
    "swift is unfair; too slow, and it is sure to     ",
    "beat you. Good luck.             PRESS SPACE     ",
};
inline constexpr Page kP27{TextWindow::Bottom, 56, kP27Lines};

inline constexpr std::string_view kP28Lines[] = {
    "Enter the uparrow key to catch up to and over-   ",
    "take the computer detector which will be moving. ",
    "                                                 ",
    "                                                 ",
    "                                 PRESS UPARROW   ",
};
// Shown at the top of each pass of the heat loop with no wait of its own, since the up arrow is
// polled while the packets leave the mirror.
inline constexpr Page kP28{TextWindow::Bottom, 56, kP28Lines};

// After each heat of the difficult fight, while the score stands; any key
// goes on.
inline constexpr std::string_view kHeatYoursLines[] = {
    "The wave reached your detector first, and in this",
    "game the first detector scores: the point is     ",
    "yours. In nature, being first gives no edge: each",
    "detector clicks in about half of the runs.       ",
    "                                 PRESS ANY KEY   ",
};
// Shown once the new score is written; the key that follows starts UserCatches.
inline constexpr Page kHeatYours{TextWindow::Bottom, 56, kHeatYoursLines};

inline constexpr std::string_view kHeatComputersLines[] = {
    "The wave reached the program detector first: in  ",
    "this game the first detector scores, so the point",
    "is the computer's. In nature, being first gives  ",
    "no edge: each clicks in about half of the runs.  ",
    "                                 PRESS ANY KEY   ",
};
// The counterpart for a lost heat, followed by ProgramCatches.
inline constexpr Page kHeatComputers{TextWindow::Bottom, 56, kHeatComputersLines};

inline constexpr std::string_view kP29Lines[] = {
    "You can see your score. Start again with Enter   ",
    "or leave with Q. Remember that the two detectors ",
    "could be light years apart, and that your detec- ",
    "tor could move up in a matter of milliseconds.   ",
    "Could the loser know when to vanish?   ENTER OR Q",
};
// Ends a game of five heats. The right arrow also starts a new one, though the text names only
// Enter and Q.
inline constexpr Page kP29{TextWindow::Bottom, 56, kP29Lines};

}  // namespace qm::game::pages
