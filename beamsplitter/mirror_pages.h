// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of the mirror demonstration's pages, line by line, each with
// its window and the blank fill of lines 1 to 20. A left page is 19 lines
// of at most 20 characters (line 1, which sets the measure, exactly 20), a
// bottom page 5 lines of 49; a bottom page continues the left page before it.
#pragma once

#include <string_view>

#include "beamsplitter/mirror_stage.h"

namespace qm::mirror::pages {

// Holds the wording of the mirror demonstration as constant line arrays, each wrapped in a Page
// that MirrorDemo hands to Show. The numbers in the names are not the order of showing: a run goes
// from the menu through kP1 to kP5, then kP19 to kP22 while the plate turns, kP18 while the wave
// is halted, and last kP6 to kP17. The waits are coded in mirror_demo.cpp, not here, so a prompt
// such as PRESS ENTER has to agree with the wait that follows its Show call.
inline constexpr std::string_view kMenuLines[] = {
    "MAKE A SELECTION                                 ",
    " 1. Run the delayed choice silvered mirror demo  ",
    "                                                 ",
    " 2. Play the fight for photon game.              ",
    "                        PRESS 1 or 2 or  Quit    ",
};
// Run compares the answer with Q and with 2 only; whatever else MenuChoice lets through starts the
// demonstration, so a new menu entry needs its own branch there.
inline constexpr Page kMenu{TextWindow::Bottom, 56, kMenuLines};

// Shown while both start pictures stand beside the half-silvered mirror, which are the 2 wave
// shapes the text points at. They are XORed away again once the wait after kP2 ends.
inline constexpr std::string_view kP1Lines[] = {
    "The 2 wave shapes   ",
    "on each side of the ",
    "half-silvered mirror",
    "are the two halves  ",
    "of one photon's     ",
    "probability wave.   ",
    "They take two paths ",
    "to two perfect mir- ",
    "rors, which turn    ",
    "them toward the     ",
    "photo plate. There  ",
    "the two halves add  ",
    "or subtract and make",
    "an interference pat-",
    "tern, just as in the",
    "2 slit experiment.  ",
    "The difference: here",
    "the distances       ",
    "are larger.        ",
};
inline constexpr Page kP1{TextWindow::Left, 31, kP1Lines};

// Unlike most bottom pages after a left page, this one opens a new sentence, since kP1 ends with a
// full stop. Its wait is the last stop before the first passage of the wave.
inline constexpr std::string_view kP2Lines[] = {
    "With separations of this size it is possible to  ",
    "place a device such as a Pockels cell in one path",
    "and turn that half of the wave aside into a      ",
    "detector, leaving the other path alone. Watch the",
    "action---------                PRESS ENTER       ",
};
inline constexpr Page kP2{TextWindow::Bottom, 56, kP2Lines};

// Shown after the first wavethru, with the packets still at the plate, so "this spot of the plate"
// refers to what is on the screen. The sentence breaks off at the comma and is finished by the
// first line of kP4.
inline constexpr std::string_view kP3Lines[] = {
    "The 2 probability   ",
    "waves reach this    ",
    "spot of the plate   ",
    "out of phase: crest ",
    "on trough. They are ",
    "coherent, being     ",
    "halves of one pho-  ",
    "ton's wave, and so  ",
    "they cancel here;   ",
    "at other spots they ",
    "add. A small change ",
    "in the length of one",
    "path would make them",
    "reinforce instead.  ",
    "By a tiny shift of  ",
    "the lower perfect   ",
    "mirror up or down,  ",
    "or of the upper     ",
    "one left or right, ",
};
inline constexpr Page kP3{TextWindow::Left, 55, kP3Lines};

// Begins in mid-sentence, so it makes sense only with kP3 still standing: FirstPass shows the two
// with no Cleartext between them.
inline constexpr std::string_view kP4Lines[] = {
    "the same effects would be obtained.  The final   ",
    "result, photon after photon, is a pattern drawn  ",
    "as rings; beams crossing at this wide angle would",
    "give straight bands too fine to see, as in the   ",
    "2 slit experiment shown earlier. PRESS SPACE     ",
};
inline constexpr Page kP4{TextWindow::Bottom, 56, kP4Lines};

// Shown alone, after a Cleartext has removed kP3 and kP4. When its wait ends, the packets and the
// tilted plate are erased and Photoplate2 draws the turning that the text announces.
inline constexpr std::string_view kP5Lines[] = {
    "To see this pattern you will have to tip the     ",
    "plate upright and then turn it so that it faces  ",
    "out of the screen, towards you. You do this with ",
    "any right arrow key; on the number pad, make sure",
    "the Num Lock light is off. Then PRESS RIGHT ARROW",
};
inline constexpr Page kP5{TextWindow::Bottom, 56, kP5Lines};

// Shown after SecondPass has drawn the lower half between the cell and its detector and has saved
// the right part of the screen, so the text describes a finished picture. Its last line runs on
// into "vanishes" in kP7.
inline constexpr std::string_view kP6Lines[] = {
    "You can see the low ",
    "half of the wave,   ",
    "turned aside by the ",
    "Pockels cell, about ",
    "to enter the detec- ",
    "tor. The other half ",
    "is drawn halted so  ",
    "that you can look at",
    "it; in truth it goes",
    "on at the speed of  ",
    "light. Until the    ",
    "photon is detected, ",
    "both halves are only",
    "a wave of probabil- ",
    "ity. Quantum theory ",
    "is read to say that ",
    "at the same instant,",
    "far away, the top   ",
    "portion of the wave",
};
inline constexpr Page kP6{TextWindow::Left, 55, kP6Lines};

// The backslashes before the quotation marks are not characters of the line: the second line is 49
// long without them. Count the same way when editing.
inline constexpr std::string_view kP7Lines[] = {
    "vanishes when the low photon is detected. This   ",
    "is the \"Copenhagen interpretation\" (there is only",
    "one photon). With the cell off, the two halves   ",
    "meet and the interference pattern builds up.     ",
    "With detection?  Pattern disappears. PRESS ENTER ",
};
// Closed by LineWait, which reads a whole line and looks at nothing in it, so a Q typed here does
// not end the run as it can at WaitOrQuit.
inline constexpr Page kP7{TextWindow::Bottom, 55, kP7Lines};

// Shown between two XOR passes of the saved pictures. Text reaching into their area, from x 270 to
// 638 and y 0 to 370 at scale 1, would be mixed with the picture by the second pass, so these
// lines must stay short.
inline constexpr std::string_view kP8Lines[] = {
    "To stress the queer ",
    "nature of this re-  ",
    "sult, we will now   ",
    "add one more Pockels",
    "cell with its own   ",
    "detector. It goes   ",
    "further downstream, ",
    "into the path of the",
    "top half, which the ",
    "picture holds still ",
    "in space. The new   ",
    "cell is placed there",
    "so that, if the top ",
    "half were still     ",
    "really there, the   ",
    "cell could turn it  ",
    "aside into its de-  ",
    "tector and so try   ",
    "to catch the upper  ",
};
inline constexpr Page kP8{TextWindow::Left, 55, kP8Lines};

// The picture is put back after this page is drawn and before its wait, so the reader has the
// halted wave in view again while reading.
inline constexpr std::string_view kP9Lines[] = {
    "wave as a photon. This additional little test was",
    "not tried in the experiment shown; but in 1986,  ",
    "tests with single photons and two detectors found",
    "one click only: a photon is caught whole. Slogan:",
    "The photon is wave or particle-not both.   SPACE ",
};
inline constexpr Page kP9{TextWindow::Bottom, 55, kP9Lines};

// The second cell and its detector are drawn just before this page, so "the new Pockels cell" is
// already visible.
inline constexpr std::string_view kP10Lines[] = {
    "You can see the new ",
    "Pockels cell below  ",
    "the top half. Its   ",
    "detector, off to one",
    "side, finds nothing ",
    "in the runs where   ",
    "the first detector  ",
    "clicked: then not   ",
    "even a wave is left ",
    "in the upper path;  ",
    "it is drawn only to ",
    "show where it was.  ",
    "(In the other runs  ",
    "it would catch the  ",
    "photon.) The follow-",
    "ers of the many-    ",
    "worlds view, among  ",
    "them serious        ",
    "scientists and fict-",
};
inline constexpr Page kP10{TextWindow::Left, 55, kP10Lines};

// The word "fiction" is split over the two pages, "fict-" ending kP10 and "ion" starting here.
// Reword both together.
inline constexpr std::string_view kP11Lines[] = {
    "ion people would also agree that the new Pockels ",
    "cell finds nothing: to them, the other outcome   ",
    "happens in a world of its own. Some guess, beyond",
    "accepted physics, that it sinks, and no click can",
    "take place.                          PRESS ENTER ",
};
inline constexpr Page kP11{TextWindow::Bottom, 55, kP11Lines};

// The text ends with its eighteenth line; the blank nineteenth keeps the page at the full count of
// lines.
inline constexpr std::string_view kP12Lines[] = {
    "To demonstrate this ",
    "point even further, ",
    "you will now move   ",
    "the second Pockels  ",
    "cell gradually up,  ",
    "one step at a time, ",
    "toward the vanish-  ",
    "ing wave. At some   ",
    "point the cell will ",
    "be so close that the",
    "upper half of the   ",
    "wave could be caught",
    "as a photon even be-",
    "fore the lower half ",
    "of the wave has come",
    "anywhere near its   ",
    "own, the first,     ",
    "Pockels cell.       ",
    "                    ",
};
inline constexpr Page kP12{TextWindow::Left, 55, kP12Lines};

// Stays on the screen while RaiseSecondCell runs, since the next Cleartext comes after it. The key
// that ends this page's wait already shows the cell 3 pixels up; six more presses, with n_ at 3,
// 6, 9, 12, 15 and 18, bring it to 21.
inline constexpr std::string_view kP13Lines[] = {
    "                                                 ",
    "                                                 ",
    "Slowly press the UP ARROW KEY and watch what the ",
    "results are as the second Pockels cell moves up. ",
    "                                                 ",
};
inline constexpr Page kP13{TextWindow::Bottom, 55, kP13Lines};

// By now the cell rests 21 pixels higher, its top edge at 214 instead of 235 at scale 1, the
// diverted packet is erased and the lower half is drawn before its own cell. The text relies on
// all three.
inline constexpr std::string_view kP14Lines[] = {
    "You will notice that",
    "the second cell is  ",
    "now so high that the",
    "top half was about  ",
    "to enter it, while  ",
    "the lower half, not ",
    "yet a particle, is  ",
    "drawn back, before  ",
    "its own Pockels     ",
    "cell. What if both  ",
    "halves were to enter",
    "their cells at ex-  ",
    "actly the same time?",
    "Then neither detec- ",
    "tion would come     ",
    "first. Would both   ",
    "halves of the wave  ",
    "vanish, would both  ",
    "photons evaporate or",
};
inline constexpr Page kP14{TextWindow::Left, 55, kP14Lines};

inline constexpr std::string_view kP15Lines[] = {
    "will both be detected?  Modern physicists will   ",
    "answer: one detector clicks, each in half of the ",
    "runs, never both, never neither, whatever the    ",
    "order. (Nature never halts a half.) A real test  ",
    "might not leave the wave hanging there.     ENTER",
};
// The wait after this page takes kEnterUp, the same set as after kP13, though the prompt names
// ENTER alone.
inline constexpr Page kP15{TextWindow::Bottom, 55, kP15Lines};

// The last left page of the run; its closing words "Recently there" need "have been" from kP17.
inline constexpr std::string_view kP16Lines[] = {
    "However, an attempt ",
    "to get two clicks   ",
    "from one photon is a",
    "test. The theory    ",
    "says one photon     ",
    "gives one click,    ",
    "never two, and ex-  ",
    "periments agree.    ",
    "With photo-         ",
    "multiplier tubes as ",
    "detectors, a click  ",
    "means one electron  ",
    "taking the photon's ",
    "whole energy. Two   ",
    "electrons far apart,",
    "each taking part of ",
    "it, would refute the",
    "theory: a vain      ",
    "hope. Recently there",
};
inline constexpr Page kP16{TextWindow::Left, 55, kP16Lines};

inline constexpr std::string_view kP17Lines[] = {
    "have been reports of experiments in which the    ",
    "marking of which path a photon took is erased,   ",
    "and, sorted by the eraser, the bands come back.  ",
    "This \"quantum eraser\", a story of its own,       ",
    "will not now be discussed.            PRESS SPACE",
};
// When this wait ends Closing returns, and Run clears the screen and sets fontB back to 0.
inline constexpr Page kP17{TextWindow::Bottom, 55, kP17Lines};

inline constexpr std::string_view kP18Lines[] = {
    "We halt here only to show you that the Pockels   ",
    "cell is switched on after the wave has left the  ",
    "half-silvered mirror: the choice is delayed. Then",
    "Space draws its voltage as stripes, not as filled",
    "with sound waves.              PRESS SPACE       ",
};
inline constexpr Page kP18{TextWindow::Bottom, 56, kP18Lines};

// Four blank lines put the prompt on the fifth, under the plate that has just been tipped upright.
// They are written out at full width like other lines of a bottom page.
inline constexpr std::string_view kP19Lines[] = {
    "                                                 ",
    "                                                 ",
    "                                                 ",
    "                                                 ",
    "                             PRESS ENTER         ",
};
inline constexpr Page kP19{TextWindow::Bottom, 56, kP19Lines};

// Drawn before the plate starts to turn, so the reader sees the turning and then the rings with
// this text in place. A key pressed early cuts the turning short and also answers the wait after
// the rings.
inline constexpr std::string_view kP20Lines[] = {
    "The photo plate is now facing the screen and you ",
    "can see it drawn with rings: beams crossing at a ",
    "wide angle, as here, would give straight bands   ",
    "too fine to see. Many photons make the rings.    ",
    "                             PRESS RIGHT ARROW.  ",
};
inline constexpr Page kP20{TextWindow::Bottom, 56, kP20Lines};

// Shown with the rings still up; they and the plate's outline are painted over in blue only after
// kP22 is drawn.
inline constexpr std::string_view kP21Lines[] = {
    "Now in preparing for",
    "a demonstration of a",
    "great puzzle about  ",
    "the workings of the ",
    "universe, a Pockels ",
    "cell will be put in ",
    "the lower path. A   ",
    "voltage, switched on",
    "in a few billionths ",
    "of a second, makes  ",
    "its crystal turn the",
    "light's polariza-   ",
    "tion, and a prism   ",
    "that sorts light by ",
    "polarization sends  ",
    "it up to the detec- ",
    "tor, much as light  ",
    "is filtered         ",
    "by a polarized film.",
};
inline constexpr Page kP21{TextWindow::Left, 17, kP21Lines};

// Its ENTER is read by LineWait. After it Photoplate2 returns and InstallCell draws the cell and
// detector that these two pages announce.
inline constexpr std::string_view kP22Lines[] = {
    "The Pockels cell and the detector not only will  ",
    "detect the photon in about half of the runs (the ",
    "run shown is one) but make the upper half go too.",
    "To start this action.         PRESS ENTER        ",
    "                                                 ",
};
inline constexpr Page kP22{TextWindow::Bottom, 56, kP22Lines};

// Shown instead of the demonstration on screens below 640 x 480, in the
// shell's page style (lines of 52 characters).
inline constexpr std::string_view kNeedsVga[] = {
    "      THE SILVERED MIRROR EXPERIMENTS               ",
    "                                                    ",
    "The half-silvered mirror experiments are drawn on a ",
    "screen of 640 by 480 points, which only the VGA dis-",
    "play gives. This display is smaller, so the experi- ",
    "ments cannot be shown here. Start the program on a  ",
    "VGA display to see them.                            ",
    "                                                    ",
    "                                        PRESS A KEY ",
};

}  // namespace qm::mirror::pages
