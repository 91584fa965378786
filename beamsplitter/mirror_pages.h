// The texts of the mirror demonstration's pages, line by line, each with
// its window and the blank fill of lines 1 to 20. A left page is 19 lines
// of at most 20 characters (line 1, which sets the measure, exactly 20), a
// bottom page 5 lines of 49; a bottom page continues the left page before it.
#pragma once

#include <string_view>

#include "beamsplitter/mirror_stage.h"

namespace qm::mirror::pages {

inline constexpr std::string_view kMenuLines[] = {
    "MAKE A SELECTION                                 ",
    " 1. Run the delayed choice silvered mirror demo  ",
    "                                                 ",
    " 2. Play the fight for photon game.              ",
    "                        PRESS 1 or 2 or  Quit    ",
};
inline constexpr Page kMenu{TextWindow::Bottom, 56, kMenuLines};

inline constexpr std::string_view kP1Lines[] = {
    "The 2 wave shapes   ",
    "on each side of the ",
    "half-silvered mirror",
    "are the two halves  ",
    "of one photon's pro-",
    "bability wave. They ",
    "travel two different",
    "paths to two perfect",
    "mirrors, which turn ",
    "them towards the    ",
    "photo plate. There  ",
    "the two waves add or",
    "subtract and make an",
    "interference pattern",
    "just as in the 2    ",
    "slit experiment. The",
    "difference is that  ",
    "here the distances  ",
    "are larger.        ",
};
inline constexpr Page kP1{TextWindow::Left, 31, kP1Lines};

inline constexpr std::string_view kP2Lines[] = {
    "With separations of this size it is possible to  ",
    "place a device such as a Pockels cell in one path",
    "and turn that portion of the moving wave into a  ",
    "detector, leaving the other path alone. Watch the",
    "action---------                PRESS ENTER       ",
};
inline constexpr Page kP2{TextWindow::Bottom, 56, kP2Lines};

inline constexpr std::string_view kP3Lines[] = {
    "The 2 probability   ",
    "waves reach the     ",
    "plate with their    ",
    "electric fields     ",
    "pointing in opposing",
    "directions: they are",
    "out of phase, yet   ",
    "coherent, as they   ",
    "are halves of one   ",
    "photon's wave, and  ",
    "so they cancel. A   ",
    "small change in the ",
    "length of one path  ",
    "would make them re- ",
    "inforce instead. By ",
    "a shift of the lower",
    "wave slightly up or ",
    "down, and the upper ",
    "one left or right, ",
};
inline constexpr Page kP3{TextWindow::Left, 55, kP3Lines};

inline constexpr std::string_view kP4Lines[] = {
    "the same affects would be obtained.  The final   ",
    "result, after a long exposure of the photosensi- ",
    "tive plate to one photon after another, is a     ",
    "diffraction pattern, just like the one from the  ",
    "2 slit experiment shown earlier. PRESS SPACE     ",
};
inline constexpr Page kP4{TextWindow::Bottom, 56, kP4Lines};

inline constexpr std::string_view kP5Lines[] = {
    "To see this pattern you will have to tip the     ",
    "plate upright and then turn it so that it faces  ",
    "out of the screen, towards you. You do this with ",
    "the right arrow key of the number pad: make sure ",
    "the Num Lock light is off. Then PRESS RIGHT ARROW",
};
inline constexpr Page kP5{TextWindow::Bottom, 56, kP5Lines};

inline constexpr std::string_view kP6Lines[] = {
    "You can see the low ",
    "wave shape, turned  ",
    "aside by the Pockels",
    "cell, about to enter",
    "the detector. The   ",
    "other wave shape is ",
    "shown stalled in    ",
    "space, as quantum   ",
    "mechanics predicts: ",
    "it stays a wave of  ",
    "probability until   ",
    "the low photon is   ",
    "detected. Yet this  ",
    "same theory is now  ",
    "read to claim that, ",
    "far away from the   ",
    "detector and at the ",
    "same moment, the top",
    "portion of the wave",
};
inline constexpr Page kP6{TextWindow::Left, 55, kP6Lines};

inline constexpr std::string_view kP7Lines[] = {
    "vanishes when the low photon is detected. This   ",
    "is the \"Copenhagen interpretation\". Without any  ",
    "detection, with the Pockels cell off, the waves  ",
    "meet and the interference pattern would exist.   ",
    "With detection?  Pattern disappears. PRESS ENTER ",
};
inline constexpr Page kP7{TextWindow::Bottom, 55, kP7Lines};

inline constexpr std::string_view kP8Lines[] = {
    "To stress the queer ",
    "nature of this re-  ",
    "sult, we will now   ",
    "add one more Pockels",
    "cell with its own   ",
    "detector. It goes   ",
    "downstream in time, ",
    "into the path of the",
    "top wave, which has ",
    "been left standing  ",
    "in space. The new   ",
    "cell is placed there",
    "so that, if the top ",
    "wave were still     ",
    "really there, the   ",
    "cell could turn it  ",
    "aside into its de-  ",
    "tector and so try   ",
    "to catch the upper  ",
};
inline constexpr Page kP8{TextWindow::Left, 55, kP8Lines};

inline constexpr std::string_view kP9Lines[] = {
    "wave as a photon. This additional little test was",
    "not tried in the experiment as it was performed, ",
    "because the theory says that nothing can be      ",
    "caught right after the first detection.          ",
    "The photon is wave or particle-not both.   SPACE ",
};
inline constexpr Page kP9{TextWindow::Bottom, 55, kP9Lines};

inline constexpr std::string_view kP10Lines[] = {
    "You can see the new ",
    "Pockels cell below  ",
    "the stalled wave. In",
    "this position its   ",
    "detector, off to one",
    "side, detects noth- ",
    "ing. Quantum mechan-",
    "ics expects this:   ",
    "the photon was al-  ",
    "ready caught by the ",
    "first detector, so  ",
    "only a wave of prob-",
    "ability, not a pho- ",
    "ton, went this way. ",
    "The followers of the",
    "many-worlds view of ",
    "quantum mechanics,  ",
    "among them serious  ",
    "scientists and fict-",
};
inline constexpr Page kP10{TextWindow::Left, 55, kP10Lines};

inline constexpr std::string_view kP11Lines[] = {
    "ion people would also agree that the new Pockels ",
    "cell finds nothing. They would say the photon now",
    "lives on in another world, or that it has plunged",
    "into the vacuum, where no detection can ever     ",
    "take place.                          PRESS ENTER ",
};
inline constexpr Page kP11{TextWindow::Bottom, 55, kP11Lines};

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
    "upper part of the   ",
    "wave could be caught",
    "as a photon even be-",
    "fore the lower part ",
    "of the wave has come",
    "anywhere near its   ",
    "own, the first,     ",
    "Pockels cell.       ",
    "                    ",
};
inline constexpr Page kP12{TextWindow::Left, 55, kP12Lines};

inline constexpr std::string_view kP13Lines[] = {
    "                                                 ",
    "                                                 ",
    "Slowly press the UP ARROW KEY and watch what the ",
    "results are as the second Pockels cell moves up. ",
    "                                                 ",
};
inline constexpr Page kP13{TextWindow::Bottom, 55, kP13Lines};

inline constexpr std::string_view kP14Lines[] = {
    "You will notice that",
    "the second cell is  ",
    "now so high that the",
    "top wave was about  ",
    "to enter it, while  ",
    "the lower wave, not ",
    "yet a particle, may ",
    "have been just about",
    "to enter its own    ",
    "Pockels cell. What  ",
    "if both waves were  ",
    "to enter their cells",
    "at exactly the same ",
    "time? Then neither  ",
    "detection would come",
    "first. Would both   ",
    "halves of the wave  ",
    "vanish, would both  ",
    "photons evaporate or",
};
inline constexpr Page kP14{TextWindow::Left, 55, kP14Lines};

inline constexpr std::string_view kP15Lines[] = {
    "will both be detected?  Modern physicists will   ",
    "answer that there is only one photon in the whole",
    "apparatus, as a wave or as a particle, but never ",
    "both, and that a careful experiment with the cell",
    "might not leave the wave hanging there.     ENTER",
};
inline constexpr Page kP15{TextWindow::Bottom, 55, kP15Lines};

inline constexpr std::string_view kP16Lines[] = {
    "However, an attempt ",
    "to catch two photons",
    "from one would be of",
    "great interest. The ",
    "theory would rather ",
    "give no detection at",
    "all than two results",
    "from one photon. Yet",
    "with photomultiplier",
    "tubes as detectors, ",
    "a detection means   ",
    "one atom absorbing  ",
    "the wave. Two atoms,",
    "far apart, absorbing",
    "two regions of the  ",
    "same wave at the    ",
    "same instant seems  ",
    "to be beyond all    ",
    "hope. Recently there",
};
inline constexpr Page kP16{TextWindow::Left, 55, kP16Lines};

inline constexpr std::string_view kP17Lines[] = {
    "have been reports of experiments in which the    ",
    "marking of which path a photon took is erased,   ",
    "and the interference pattern comes back. This    ",
    "quantum reversal, a story of its own,            ",
    "will not now be discussed.            PRESS SPACE",
};
inline constexpr Page kP17{TextWindow::Bottom, 55, kP17Lines};

inline constexpr std::string_view kP18Lines[] = {
    "We halt here only to show you that the pockels   ",
    "cell is switched on after the light wave has left",
    "the half-silvered mirror: the choice is delayed. ",
    "When you go on, the cell is seen to fill up      ",
    "with sound waves.              PRESS SPACE       ",
};
inline constexpr Page kP18{TextWindow::Bottom, 56, kP18Lines};

inline constexpr std::string_view kP19Lines[] = {
    "                                                 ",
    "                                                 ",
    "                                                 ",
    "                                                 ",
    "                             PRESS ENTER         ",
};
inline constexpr Page kP19{TextWindow::Bottom, 56, kP19Lines};

inline constexpr std::string_view kP20Lines[] = {
    "The photo plate is now facing the screen and you ",
    "can see a pattern of circles on it: the picture  ",
    "left by the many photons that hit it, one by one,",
    "over a long time.                                ",
    "                             PRESS RIGHT ARROW.  ",
};
inline constexpr Page kP20{TextWindow::Bottom, 56, kP20Lines};

inline constexpr std::string_view kP21Lines[] = {
    "Now in preparing for",
    "a demonstration of a",
    "great misunderstand-",
    "ing of the mechanism",
    "of the universe, a  ",
    "Pockels cell will be",
    "put in the lower    ",
    "path. When switched ",
    "on, it sends pres-  ",
    "sure waves through a",
    "clear liquid. These ",
    "waves turn the pol- ",
    "arization of the    ",
    "passing light wave, ",
    "so that the wave is ",
    "turned aside, up in-",
    "to the detector that",
    "sits above the cell,",
    "by a polarized film.",
};
inline constexpr Page kP21{TextWindow::Left, 17, kP21Lines};

inline constexpr std::string_view kP22Lines[] = {
    "The Pockels cell and the detector not only will  ",
    "detect the lower photon, but the other photon, in",
    "the upper path, will mysteriously disappear.     ",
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
