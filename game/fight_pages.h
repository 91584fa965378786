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

inline constexpr std::string_view kMenuLines[] = {
    "MAKE ANOTHER SELECTION                           ",
    " 1. Simple fight for photon.                     ",
    "                                                 ",
    " 2. Difficult fight for photon                   ",
    "                        PRESS 1 or 2 or  Quit    ",
};
inline constexpr Page kMenu{TextWindow::Bottom, 56, kMenuLines};

inline constexpr std::string_view kP23Lines[] = {
    "The light wave has reached your detector and the ",
    "computer's detector at exactly the same time. One",
    "of the two, by chance, will click, never both.   ",
    "Make sure the Num Lock light is off, then fight  ",
    "and advance your detector.    PRESS UPARROW      ",
};
inline constexpr Page kP23{TextWindow::Bottom, 56, kP23Lines};

inline constexpr std::string_view kP24Lines[] = {
    "This time the computer won. Now press uparrow and",
    "grab the photon again.                           ",
    "                                                 ",
    "                                                 ",
    "                          PRESS UPARROW          ",
};
inline constexpr Page kP24{TextWindow::Bottom, 56, kP24Lines};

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
    "the fight. Now it is",
    "time to really com- ",
    "pete. The computer  ",
    "sends its detector  ",
    "upstream, a little  ",
    "at a time, while the",
    "halves of the wave  ",
    "travel down from the",
    "silvered mirror (the",
    "beam splitter). You ",
    "push your own detec-",
    "tor upward in dis-  ",
    "crete steps, one for",
    "each press of the up",
    "arrow key. If you   ",
    "time your steps and ",
    "you move up wisely ",
};
inline constexpr Page kP26{TextWindow::Left, 31, kP26Lines};

inline constexpr std::string_view kP27Lines[] = {
    "you will be able to catch the photon before the  ",
    "computer does. A perfect score would be 3 for you",
    "and 2 for the computer. Moving up too swiftly is ",
    "unfair; too slowly, and the computer is sure to  ",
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
inline constexpr Page kP28{TextWindow::Bottom, 56, kP28Lines};

// After each heat of the difficult fight, while the score stands; any key
// goes on.
inline constexpr std::string_view kHeatYoursLines[] = {
    "Your detector was first: it caught the photon,   ",
    "so the point is yours. The computer's detector   ",
    "found nothing: one photon gives just one click.  ",
    "                                                 ",
    "                                 PRESS ANY KEY   ",
};
inline constexpr Page kHeatYours{TextWindow::Bottom, 56, kHeatYoursLines};

inline constexpr std::string_view kHeatComputersLines[] = {
    "The computer's detector was first: it caught the ",
    "photon and takes the point. Your detector found  ",
    "nothing, because one photon gives just one click.",
    "                                                 ",
    "                                 PRESS ANY KEY   ",
};
inline constexpr Page kHeatComputers{TextWindow::Bottom, 56, kHeatComputersLines};

inline constexpr std::string_view kP29Lines[] = {
    "You can see your score. Start again with Enter   ",
    "or leave with Q. Remember that the two detectors ",
    "could be light years apart, and that your detec- ",
    "tor could move up in a matter of milliseconds.   ",
    "Could the loser know when to vanish?   ENTER OR Q",
};
inline constexpr Page kP29{TextWindow::Bottom, 56, kP29Lines};

}  // namespace qm::game::pages
