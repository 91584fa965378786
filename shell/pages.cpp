// SPDX-License-Identifier: GPL-3.0-or-later
// Shell pages: their texts and the page window they are shown in (see pages.h).
#include "shell/pages.h"

#include "common/screen.h"
#include "platform/graph.h"
#include "common/page_keys.h"
#include "common/texts.h"

namespace qm::pages {

// Puts a page of text on the screen and holds the wording of the shell's pages. Show takes the
// translation of the English page if there is one, has Fill copy it into a page buffer, sets up
// the shell's window and lets screenwrap draw it. Only then does it look at the last line, where
// the key prompt may need to be moved away from the text before it. The key itself is read by the
// flow code after Show has returned, so a prompt's wording and the keys accepted there have to be
// changed together.
void Fill(STRARRAYTYPE& st, std::span<const std::string_view> text) {
  ClearPage(st);
  // The buffer counts its lines from 1, while the text span counts from 0, so text[0] lands in
  // st[1] and the last of 23 lines in st[23]. Nothing here checks the count, so a text may have at
  // most the buffer's 24 lines; kReferences uses all of them.
  int m = 1;
  for (std::string_view line : text) st[m++] = line;
}

// The text must have at least one line, since its last one is read below. The page is built in a
// buffer of its own, so the shell's shared mainprog::st is left alone. The window settings made
// here are not put back: windows keeps them after the call, together with the edges that the
// drawing fills in.
void Show(PageWindows& windows, std::span<const std::string_view> english) {
  // The English page serves both as the key for the lookup and as the fallback. From here on only
  // text is used, so the line count and the prompt's position are those of the page really shown,
  // even if a translation has another number of lines.
  const std::span<const std::string_view> text = TranslatedPage(english).value_or(english);
  STRARRAYTYPE st;
  Fill(st, text);
  // The left and top edges are set anew on each call, so that a page does not depend on where an
  // earlier one left the window. They must be in place before screenwrap runs, and SetApart uses
  // the same two values afterwards to find the prompt again.
  windows.shell.XDIM1 = 0;
  windows.shell.YDIM1 = Round(my480() * 20);
  windows.final = true;
  windows.wind = false;
  screenwrap(st, windows.shell, windows);
  // A key prompt that the last line's text runs into ("conservation?PRESS
  // SPACE") is set half a character apart.
  const std::string_view last = text.back();
  // The search runs from the end, so an earlier "PRESS" in the same line is not taken for the
  // prompt. A last line without the word, as a translation may have, gives npos and is left as
  // drawn.
  const std::size_t press = last.rfind("PRESS");
  if (press != std::string_view::npos && press > 0 && last[press - 1] != ' ')
    SetApart(st, windows.shell.XDIM1, windows.shell.YDIM1, static_cast<int>(text.size()),
             static_cast<int>(press) + 1, windows.fontB);
}

// Shown once, after the title.
const std::array<std::string_view, 23> kIntroduction = {
    "      WHAT IS QUANTAMIRAGE ABOUT?                   ",
    "                                                    ",
    "QUANTAMIRAGE is an interactive, animated explanation",
    "of the EPR paradox, here in a one-photon form of the",
    "puzzle that Einstein, Podolsky and Rosen raised for ",
    "two particles in 1935, and of the \"collapse\" of the ",
    "quantum probability wave, at your own pace.         ",
    "Quantum mechanics, our best theory of light and mat-",
    "ter, does not tell where a particle is. It predicts ",
    "waves of probability, and it says that the state of",
    "a photon is unknown, even undecided, until the pho-",
    "ton is detected. Experiments agree: sent at a wall ",
    "with two holes, light spreads out as a wave that is",
    "in several places at once and takes both holes. Yet",
    "a detector always finds it in one spot only, as one",
    "single photon, and, says the theory, the rest of   ",
    "the wave is gone that instant, however far it had  ",
    "spread. How can that be? Most physicists take the  ",
    "Copenhagen view: the wave is all that can be known,",
    "and to ask where the photon \"really\" was before it ",
    "was detected is meaningless. A minority holds that ",
    "the theory works but leaves something out: that the",
    "science is incomplete.  You decide.     PRESS ENTER",
};

// Before the mirror demonstration, once a double-slit choice has run.
const std::array<std::string_view, 23> kRecap = {
    "      A RECAP AND SUMMARY OF MORE TO COME           ",
    "                                                    ",
    "The double-slit demonstration you have just seen was",
    "an imaginary experiment: no real counter can be sent",
    "fast enough to catch the half of the wave that comes",
    "out of the lower hole. But the pictures show what   ",
    "quantum mechanics predicts. In the textbook account,",
    "when the counter at the lower hole clicks, the upper",
    "half of the wave vanishes at once. In physicists'   ",
    "words, \"the probability of finding the photon there",
    "has collapsed.\" Nothing of it is left to be found. ",
    "There are three possible outcomes here, and the    ",
    "apparatus decides which of them can occur. With no ",
    "counter in the way, the two halves meet on the     ",
    "plate and interfere. With the counter at the lower ",
    "hole, chance decides, half and half: the photon is ",
    "counted there, or found behind the upper hole.     ",
    "Yet if the wave is real, where did the top half go?",
    "A counter always takes the photon's whole energy,  ",
    "so energy is conserved in every run: no half of the",
    "wave carries a share of its own. The theory answers",
    "no to the old question: is its disappear-          ",
    "ance a violation of energy conservation?PRESS SPACE",
};

// Before the mirror demonstration.
const std::array<std::string_view, 23> kFurtherExperiments = {
    "Further experiments have been run in the last twenty",
    "years (to the late 1980s). In delayed-choice experi-",
    "ments the light meets a half-silvered mirror, or    ",
    "beam splitter, that sends it along two paths, and a ",
    "Pockels cell: a crystal that turns the light's po-  ",
    "larization when a voltage is put across it. Switched",
    "on in billionths of a second, the cell, with a po-  ",
    "larizing prism, turns the light of one path aside,  ",
    "into a detector, after the photon left the mirror.  ",
    "Other experiments use down-converter crystals that",
    "split one photon into two whose frequencies add up ",
    "to that of the first (each has half of it when the ",
    "split is even), so that the two can be tested far  ",
    "apart. The results agree with quantum mechanics.   ",
    "Reports of these experiments are listed under the  ",
    "References item of the main menu.                  ",
    "                                                   ",
    "On a VGA screen you will next see, step by step, a ",
    "half-silvered mirror experiment: first with both   ",
    "paths open, then with a Pockels cell in one path.  ",
    "Item 2 of its menu is a game: race the computer for",
    "a photon. The set-up follows that of the then most ",
    "recent beam splitter experiment.        PRESS ENTER",
};

// After every menu choice. Its heading has more than 34 trailing blanks
// and is not drawn.
const std::array<std::string_view, 23> kClosing = {
    "      SO WHAT?                                      ",
    "                                                    ",
    "Quantum mechanics has passed every test so far. The ",
    "puzzle that remains is entanglement: two particles  ",
    "that once met stay linked, even light years apart.  ",
    "Their measured results agree in a way that no plan  ",
    "made in advance could produce, as J. S. Bell showed.",
    "Einstein called it \"spooky action at a distance\".   ",
    "Experiments confirm it; no signal can be sent by it.",
    "                                                    ",
    "The photon that disappears in these demonstrations  ",
    "shows a milder puzzle in a single particle: its two ",
    "halves are far apart, yet when the photon is found  ",
    "in one, the other is gone at once. Quantum mechanics",
    "says nothing is lost: a half never carries energy of",
    "its own. Empty space is never truly empty, and one  ",
    "guess, not accepted physics, is that the vanished   ",
    "half goes back into it. No test of it is known.     ",
    "If you have a solution, test it as physicists do:   ",
    "say what an experiment would show that the other    ",
    "views do not, and then try to find out.             ",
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
    "C. O. Alley, O. G. Jakubowicz and W. C. Wickes:     ",
    "   Results of the delayed-random-choice quantum     ",
    "   mechanics experiment with light quanta. Proc. 2nd",
    "   Int. Symp. Foundations of Quantum Mechanics in   ",
    "   the Light of New Technology, Tokyo 1986, 36-47.  ",
    "                                                    ",
    "   Pages 36-47                                      ",
    "                                                    ",
    "A. Shimony: The Reality of the Quantum World.       ",
    "   Scientific American, January 1988.                   ",
    "                                                    ",
    "J. Horgan: Quantum Philosophy.                      ",
    "   Scientific American, July 1992.                  ",
    "P. Grangier, G. Roger and A. Aspect: Experimental   ",
    "   evidence for a photon anticorrelation effect on  ",
    "   a beam splitter. Europhys. Lett. 1, 173 (1986).  ",
    "V. Jacques et al.: Experimental realization of      ",
    "   Wheeler's delayed-choice gedanken experiment.    ",
    "   Science 315, 966 (2007).                         ",
    "                                         PRESS ENTER",
};

}  // namespace qm::pages
