// Shell pages: their texts and the page window they are shown in (see pages.h).
#include "shell/pages.h"

#include "common/screen.h"
#include "platform/graph.h"
#include "common/page_keys.h"

namespace qm::pages {

void Fill(STRARRAYTYPE& st, std::span<const std::string_view> text) {
  ClearPage(st);
  int m = 1;
  for (std::string_view line : text) st[m++] = line;
}

void Show(PageWindows& windows, std::span<const std::string_view> text) {
  STRARRAYTYPE st;
  Fill(st, text);
  windows.shell.XDIM1 = 0;
  windows.shell.YDIM1 = Round(my480() * 20);
  windows.final = true;
  windows.wind = false;
  screenwrap(st, windows.shell, windows);
}

// Shown once, after the title.
const std::array<std::string_view, 23> kIntroduction = {
    "      WHAT IS QUANTAMIRAGE ABOUT?                   ",
    "                                                    ",
    "QUANTAMIRAGE is an interactive, animated explanation",
    "of the EPR paradox, the puzzle that Einstein, Podol-",
    "sky and Rosen raised in 1935, and of the \"collapse\" ",
    "of the quantum probability wave. You move every pic-",
    "ture on with the keys, at your own pace.            ",
    "Quantum mechanics, our best theory of light and mat-",
    "ter, does not tell where a particle is. It predicts ",
    "waves of probability, and it says that the state of",
    "a photon is unknown, even undecided, until the pho-",
    "ton is detected. Experiments agree: sent at a wall ",
    "with two holes, light spreads out as a wave that is",
    "in several places at once and takes both holes. Yet",
    "a detector always finds it in one spot only, as one",
    "single photon, and the rest of the wave is gone in ",
    "that same instant, however far it had spread.      ",
    "How can that be? Most physicists take the Copenhag-",
    "en view: the wave is all that can be known, and to ",
    "ask where the photon \"really\" was before it was de-",
    "tected is meaningless. A minority holds that the   ",
    "theory works but leaves something out: that the    ",
    "science is incomplete.  You decide.     PRESS ENTER",
};

// Before the mirror demonstration, once a double-slit choice has run.
const std::array<std::string_view, 23> kRecap = {
    "      A RECAP AND SUMMARY OF MORE TO COME           ",
    "                                                    ",
    "The double-slit demonstration you have just seen was",
    "an imaginary experiment: no real counter can be sent",
    "fast enough to catch the photon that comes out of   ",
    "the lower hole. But the pictures show what quantum  ",
    "mechanics predicts. Once the lower half of the pho- ",
    "ton is counted, the upper half gives up and disap-  ",
    "pears at that instant. In the science's own words,  ",
    "\"the probability that the photon exists has col-   ",
    "lapsed.\"  Nothing of it is left to be found.       ",
    "The wave equation of the photon has three solutions",
    "here: the photon is counted at the lower hole; it  ",
    "is found on the plate behind the upper hole; or, if",
    "nothing stands in the way, its two halves meet on  ",
    "the plate and interfere. Only one of them ever hap-",
    "pens, and the theory cannot say beforehand which.  ",
    "                                                   ",
    "If each half of the wave carried half the photon's ",
    "energy, where did the share of the upper half go?  ",
    "It was absorbed nowhere and left no trace at all.  ",
    "Nothing ever marks where it went. Is its disappear-",
    "ance a violation of energy conservation?PRESS SPACE",
};

// Before the mirror demonstration.
const std::array<std::string_view, 23> kFurtherExperiments = {
    "Further experiments have been run in the last twenty",
    "years. In delayed-choice experiments the light meets",
    "a half-silvered mirror that splits it into two paths",
    "and a Pockels cell, a crystal that turns the light's",
    "polarization when a voltage is put across it. Turned",
    "on in a few billionths of a second, the cell switch-",
    "es the light of one path into a side detector, and  ",
    "the choice can be made after the photon has already ",
    "passed the mirror. Other experiments use down-shift-",
    "er crystals, which split one photon into two pho- ",
    "tons, each with half the frequency of the first, so",
    "that the two can be tested far apart from each oth-",
    "er. The results agree with quantum mechanics.      ",
    "                                                   ",
    "Reports of these experiments are listed under the  ",
    "References item of the main menu.                  ",
    "                                                   ",
    "Next you will see a half-silvered mirror experiment",
    "step by step: first with both paths open, then with",
    "a Pockels cell switched into one path, and then in ",
    "a game where you race the computer for the photon. ",
    "The apparatus follows the set-up of the most       ",
    "recent beam splitter experiment.        PRESS ENTER",
};

// After every menu choice. Its heading has more than 34 trailing blanks
// and is not drawn.
const std::array<std::string_view, 23> kClosing = {
    "      SO WHAT?                                      ",
    "                                                    ",
    "Quantum mechanics has passed every test so far. The ",
    "flaw that remains is entanglement: two points that  ",
    "are far apart, even light years apart, stay linked, ",
    "so that a measurement at one of them at once decides",
    "what will be found at the other. Einstein called it ",
    "\"spooky action at a distance\". Experiments show that",
    "the link is real, yet no message can be sent by it. ",
    "                                                    ",
    "The photon that disappears in these demonstrations  ",
    "shows the same puzzle in a single particle: its two ",
    "halves are far apart, yet when one of them is found ",
    "the other is gone at once. Perhaps the vacuum holds ",
    "the answer. Empty space is not truly empty; it is   ",
    "full of brief flickers of the fields, and the lost  ",
    "half may go back into it. Nobody knows yet.         ",
    "                                                    ",
    "If you have a solution, send it by post to:         ",
    "     QUANTAMIRAGE SOLUTIONS, PO BOX 0000            ",
    "     EXAMPLETOWN, NOWHERE 00000                     ",
    "                                                    ",
    "                                        PRESS SPACE ",
};

// Menu choice C. Line 11 has more than 34 trailing blanks and is not
// drawn, so the pages are given on line 9 as well; the last four
// characters of line 14 lie beyond the measure and are blanks.
const std::array<std::string_view, 24> kReferences = {
    "              REFERENCES                            ",
    "                                                    ",
    "     Beam splitter-delayed choice experiment        ",
    "                                                    ",
    "Paper: Results of the delayed-random-choice quantum ",
    "   mechanics experiment with light quanta. In: Pro- ",
    "   ceedings of the 2nd International Symposium on   ",
    "   the Foundations of Quantum Mechanics in the Light",
    "   of New Technology, Tokyo, 1986; pages 36-47.     ",
    "                                                    ",
    "   Pages 36-47                                      ",
    "                                                    ",
    "Article: The Reality of the Quantum World.          ",
    "   Scientific American, January 1988.                   ",
    "                                                    ",
    "Article: Quantum Philosophy.                        ",
    "   Scientific American, July 1992.                  ",
    "                                                    ",
    "                                                    ",
    "                                                    ",
    "                                                    ",
    "                                                    ",
    "                                                    ",
    "                                         PRESS ENTER",
};

}  // namespace qm::pages
