// SPDX-License-Identifier: GPL-3.0-or-later
// What the pages claim against what the run shows and what nature does: a
// picture that shows one outcome of a chance is said to be one run, a
// simplification is named where it is drawn, the game's rule is called a
// rule of the game, and the physics is put as physicists put it.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "beamsplitter/mirror_pages.h"
#include "doubleslit/wave_page_texts.h"
#include "game/fight_pages.h"
#include "photons/lab_pages.h"
#include "shell/pages.h"

namespace qm::test {
namespace {

// The page as one text: lines trimmed and joined, a word broken at a line
// end joined again.
std::string Joined(std::span<const std::string_view> lines) {
  std::string t;
  for (std::string_view l : lines) {
    const std::size_t a = l.find_first_not_of(' '), b = l.find_last_not_of(' ');
    if (a == std::string_view::npos) continue;
    if (!t.empty() && t.back() == '-' && t.size() > 1 && t[t.size() - 2] != ' ')
      t.pop_back();
    else if (!t.empty())
      t += ' ';
    t += l.substr(a, b - a + 1);
  }
  return t;
}
std::string Wave(int n) { return Joined(FindWavePage(n)->lines); }
std::string Of(const mirror::Page& p) { return Joined(p.lines); }

struct Claim {
  const char* page;
  std::string text;
  std::vector<const char*> says, never;
};

TEST(PageClaims, WordsAgreeWithThePicturesAndWithNature) {
  namespace mp = mirror::pages;
  namespace gp = game::pages;
  const Claim claims[] = {
      // The collapse: the counter in place first, the click with the
      // vanishing, and the run shown named as one of two outcomes.
      {"24", Wave(24), {"about half of the runs it will click", "this one does, soon after"}, {"the picture shows it at that time"}},
      {"25", Wave(25), {"blink: the photon is still undecided", "press it again for the click"}, {}},
      {"23", Wave(23), {"They halt (in nature they never do)"}, {}},
      {"25", Wave(25), {"To most physicists, the probability"}, {}},
      {"37", Wave(37), {"The one photon will go through"}, {}},
      {"26", Wave(26), {"collapsed to zero", "lower half only marks the catch", "In the other half of the runs"}, {}},
      // The counter run: only what the run shows, and its simplifications.
      {"12", Wave(12), {"faster at some places than at others"}, {"hardly ticks", "not at all"}},
      {"13", Wave(13), {"ticks come at random, not evenly as here"}, {}},
      {"5", Wave(5), {"several wavelengths"}, {}},
      {"6", Wave(6), {"lit where waves add (where a film darkens)", "drawn too close"}, {}},
      {"3", Wave(3), {"darkened more"}, {}},
      {"10", Wave(10), {"experiments show"}, {"counters showed"}},
      {"135", Wave(135), {"moved down from the top past the center, faster than a real one"}, {"from its top to its bottom", "top half"}},
      // The history and physics of the photon pages.
      {"9", Wave(9), {"interference of the two holes"}, {"pattern of diffraction"}},
      {"14", Wave(14), {"one at a time"}, {}},
      {"17", Wave(17), {"seldom sends two at once"}, {"singly"}},
      {"27", Wave(27), {"a world of its own beside ours. Others have"}, {"like ours"}},
      {"88", Wave(88), {"thought to need many photons at once", "one at a time"}, {}},
      {"165", Wave(165), {"one cycle spreads more over a lot of frequencies"}, {}},
      // The mirror: the detection shown is one run of two outcomes.
      {"P22", Of(mp::kP22), {"about half of the runs", "run shown is one"}, {}},
      {"P3", Of(mp::kP3), {"cancel"}, {"electric field"}},
      {"P3", Of(mp::kP3), {"shift of the lower perfect mirror"}, {"lower wave slightly"}},
      {"P4", Of(mp::kP4), {"drawn as rings", "straight bands too fine to see"}, {"here in place of the bands"}},
      {"P7", Of(mp::kP7), {"there is only one photon"}, {}},
      {"P11", Of(mp::kP11), {"beyond accepted physics, that it sinks"}, {}},
      {"P15", Of(mp::kP15), {"Nature never halts a half"}, {}},
      {"P16", Of(mp::kP16), {"would refute the theory"}, {"beyond all"}},
      {"P20", Of(mp::kP20), {"drawn with rings", "straight bands too fine to see", "Many photons make the rings"}, {"take the place of the bands", "Each mark is one photon"}},
      {"P5", Of(mp::kP5), {"any right arrow key"}, {}},
      {"P8", Of(mp::kP8), {"further downstream"}, {"downstream in time"}},
      {"P9", Of(mp::kP9), {"1986", "single photons and two detectors", "one click only: a photon is caught whole. Slogan:"}, {"in any one set-up"}},
      {"P14", Of(mp::kP14), {"drawn back, before its own Pockels cell"}, {}},
      {"P17", Of(mp::kP17), {"\"quantum eraser\"", "sorted by the eraser, the bands come back"}, {"interference pattern comes back"}},
      {"P18", Of(mp::kP18), {"Pockels", "Space draws its voltage as stripes, not as filled with sound waves"}, {"pockels", "as if filled", "liquid"}},
      {"P21", Of(mp::kP21), {"great puzzle about the workings of the universe"}, {"misunderstanding"}},
      // The game: its rule is a game rule, and the detector has its label's name.
      {"P23", Of(gp::kP23), {"In nature one of them, by chance, clicks", "each side in turn"}, {"computer's detector"}},
      {"P26", Of(gp::kP26), {"In this game the detector the wave reaches first scores", "being first gives no edge", "program detector", "If, timing your steps,"}, {"computer's detector"}},
      {"P27", Of(gp::kP27), {"3 to 2, is the nearest five heats come to nature's 50:50"}, {}},
      {"your heat", Of(gp::kHeatYours), {"in this game the first detector scores", "In nature, being first gives no edge"}, {"caught the photon"}},
      {"its heat", Of(gp::kHeatComputers), {"program detector", "in this game the first detector scores", "In nature, being first gives no edge"}, {"caught the photon", "computer's detector"}},
      // The photon lab: its simplifications named, its seed as it is.
      {"lab 1", Joined(photons::pages::kFirst), {"not drawn to scale", "the mirror (VGA only)"}, {}},
      {"lab 2", Joined(photons::pages::kWhichHole), {"This counter swallows what it catches"}, {"does not push the photons aside"}},
      {"lab 3", Joined(photons::pages::kChance), {"real wide-angle beams give fine straight bands", "the cleared plate fills with a plain spot", "seeded by the moment you pressed D"}, {"fade", "the same keys give the same dots"}},
      // The framing pages.
      {"introduction", Joined(pages::kIntroduction), {"one-photon form of the puzzle", "for two particles"}, {}},
      {"recap", Joined(pages::kRecap), {"textbook account", "physicists' words", "three possible outcomes", "apparatus decides which of them can occur", "The theory answers no"}, {"solutions", "science's words"}},
      {"further experiments", Joined(pages::kFurtherExperiments), {"to the late 1980s", "then most recent", "after the photon left the mirror"}, {"has passed"}},
      {"closing", Joined(pages::kClosing), {"no plan made in advance could produce", "Bell", "No test of it is known", "milder puzzle"}, {"Nobody knows", "same puzzle"}},
      {"references", Joined(pages::kReferences), {"C. O. Alley, O. G. Jakubowicz and W. C. Wickes", "A. Shimony", "J. Horgan", "Grangier, G. Roger and A. Aspect", "Europhys. Lett. 1, 173 (1986)", "Jacques et al.", "Science 315, 966 (2007)", "photon anticorrelation effect on a beam splitter", "Wheeler's delayed-choice gedanken experiment"}, {}},
  };
  for (const Claim& c : claims) {
    SCOPED_TRACE(c.page);
    for (const char* s : c.says) EXPECT_NE(c.text.find(s), std::string::npos) << s << "\n" << c.text;
    for (const char* s : c.never) EXPECT_EQ(c.text.find(s), std::string::npos) << s << "\n" << c.text;
  }
}

}  // namespace
}  // namespace qm::test
