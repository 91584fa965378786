// SPDX-License-Identifier: GPL-3.0-or-later
// Session: one run of the program. It owns all the state the run keeps, in
// parts with one meaning each, and runs the main program's flow over them:
// start-up, title, menus, the demonstrations and the framing pages. A new
// run is a new Session.
#pragma once

#include <string_view>

#include "common/apparatus_values.h"
#include "common/outcome.h"
#include "common/page_windows.h"
#include "common/photon_pictures.h"
#include "doubleslit/apparatus.h"
#include "photons/lab_state.h"

namespace qm {

// The menu keys and which sub-menu choices have run.
struct MenuState {
  char ch1 = ' ';  // main-menu key, then the sub-menu key
  bool done1 = false, done2 = false, done3 = false, done4 = false;
};

class Session {
 public:
  // The whole program; ends through Halt.
  [[noreturn]] void Run();

  // The steps of the flow, for Run and for tests that drive one at a time.

  // CloseGraph and exit code 0.
  [[noreturn]] void End();
  // The line wait after the title; a Q as its first key ends the run.
  void TitleWait();
  // Key steps until the key is one of `accepted`; returns it.
  char PageKeys(std::string_view accepted);
  // A menu key, upper-cased; an extended key gives 0 (its scan code is read too).
  char MenuKey(std::string_view entries);
  // Draws the main menu and sets ch1 to a blank.
  void MainMenu();
  // Wave table, laser geometry, photon pictures, and the sub-menu's text style.
  void Prepare();
  // The sub-menu heading; after main-menu A also its rows and the key into ch1.
  void SubMenu();
  // Runs the choice in ch1 (B or a sub-menu digit); other keys do nothing.
  void Dispatch();
  // The B branch: recap (after any double-slit choice), further experiments,
  // the mirror demonstration. Q on the recap ends the run.
  void MirrorExperiments();
  // Main menu D: the photon lab, its generator seeded with the virtual time
  // at which the D was read.
  void PhotonByPhoton();
  // The closing page; Q there, or any key after a sub-menu Q, ends the run.
  void ClosingPage();

  Apparatus apparatus;
  PhotonPictures pictures;
  PageWindows windows;
  PhotonPaths paths;
  MenuState menu;
  PhotonLabState photon_lab;

 private:
  Outcome Waves();
  Outcome MysteryFromScratch();
};

}  // namespace qm
