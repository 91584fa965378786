// SPDX-License-Identifier: GPL-3.0-or-later
// The tour: every menu path of the program, each a key script from start-up
// to the program's end, with only the keys the prompts name. A key that must
// not be waiting while an animation runs (the animation would stop at it)
// comes with a wait. Used by the campaign (every path must end the program),
// the fuzzer's seed corpus, the tour benchmark and the quit-anywhere test.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace qm::campaign {

struct TourPath {
  std::string name;
  Adapter adapter;
  std::string keys;
};

namespace tour {

inline const std::string kMenu = "{enter}{enter}";  // the title and the introduction
inline const std::string kClose = " Q";              // the closing page, then Q in the main menu

// Double-slit: waves with pages 1 to 5; the plate turn and page 6; the
// photon counter with pages 7 to 13, 88 and 135.
inline const std::string kWaves = "{enter}{right}{right*5}{enter} {right}{wait 2000}{right*5}{enter}";
inline const std::string kPlate = "{wait 3000} ";
inline const std::string kCounter =
    "{enter}{right}{right*5}{enter}{right}{up}{enter}{right}{wait 1000}{right*4}{enter}  {enter}";
// The mystery's three passes, the catch (Up presses that move the counter
// all the way: seven on the 480- and 200-line screens, five on the 350-line
// one) and the collapse pages.
inline std::string Mystery(const std::string& catch_keys) {
  return "{enter}{right}{right}{enter}{right*4}{enter}{wait 500}{right*4}{enter}{up}{enter}{enter}{right}"
         "{right}{right}{right}{enter}{up}{up}{wait 500}{right}" +
         catch_keys + "{enter}{up}{wait 500}{enter}{up}{enter}{enter}";
}

// The mirror demonstration from its menu to its end.
inline const std::string kMirror =
    "1{enter}{space}{right}{enter}{wait 5000}{right}{enter}{space}{enter}{space}{enter}"
    "{up}{up}{up}{up}{up}{up}{up}{enter}{space}";
// The game (mirror menu 2): the simple fight's turns; the difficult fight's five heats, each
// score answered once the heat is over, the game-over page and the game
// menu.
inline const std::string kSimpleFight = "1{up}{enter}{up}{enter}{up}{enter}{up}{enter}q";
inline std::string HardFight() {
  std::string keys = "2{space}";
  for (int heat = 0; heat < 5; ++heat) keys += "{wait 9000}x";
  return keys + "{wait 9000}qQ";  // the game-over page, then the game menu
}

// The lab's dots come from a generator seeded with the time D was read: D
// comes with a wait, as a key whose time matters.
inline const std::string kEnterPhotonLab = "{wait 500}D";
// The photon lab: its first page, single photons, a stream with the curve
// shown, every setting key, the counter, the mirror (menu B's notice below
// VGA), the explanation pages, and Q.
inline const std::string kPhotonLab =
    " {space}{pgdn}t{enter}{wait 3000}{enter}{up}{down}{down}{left}{right}{right}c{enter}{wait 2000}{enter}c"
    "s{space}{enter}{wait 2000}{enter}c{space}s e   q";

}  // namespace tour

inline std::vector<TourPath> Tour() {
  using namespace tour;
  const std::string ds_vga = kWaves + kPlate + kCounter + Mystery("{up*7}");
  return {
      {"quit at the title", Adapter::VGA, "q"},
      {"quit at the main menu", Adapter::VGA, kMenu + "Q"},
      {"quit at the sub-menu", Adapter::VGA, kMenu + "AQ "},
      {"references, closing page R", Adapter::VGA, kMenu + "C{enter}RQ"},
      {"A1 complete double slit", Adapter::VGA, kMenu + "A1" + ds_vga + kClose},
      {"A2 waves and plate", Adapter::VGA, kMenu + "A2" + kWaves + kPlate + kClose},
      {"A3 photon counter", Adapter::VGA, kMenu + "A3" + kCounter + kClose},
      {"A4 mystery", Adapter::VGA, kMenu + "A4" + Mystery("{up*7}") + kClose},
      {"B mirror after a recap", Adapter::VGA, kMenu + "A2" + kWaves + kPlate + " B {enter}" + kMirror + kClose},
      {"B mirror menu Q", Adapter::VGA, kMenu + "B{enter}Q" + kClose},
      {"B2 simple fight", Adapter::VGA, kMenu + "B{enter}2" + kSimpleFight + kClose},
      {"B2 difficult fight", Adapter::VGA, kMenu + "B{enter}2" + HardFight() + kClose},
      {"A1 complete double slit, CGA", Adapter::CGA, kMenu + "A1" + kWaves + kPlate + kCounter + Mystery("{up*7}") + kClose},
      {"A1 complete double slit, EGA", Adapter::EGA, kMenu + "A1" + kWaves + kPlate + kCounter + Mystery("{up*7}") + kClose},
      {"B on CGA", Adapter::CGA, kMenu + "B{enter}x" + kClose},
      {"references, CGA", Adapter::CGA, kMenu + "C{enter}" + kClose},
      {"D photon by photon", Adapter::VGA, kMenu + kEnterPhotonLab + kPhotonLab + kClose},
      {"D photon by photon, EGA", Adapter::EGA, kMenu + kEnterPhotonLab + kPhotonLab + kClose},
      {"D photon by photon, CGA", Adapter::CGA, kMenu + kEnterPhotonLab + kPhotonLab + kClose},
  };
}

}  // namespace qm::campaign
