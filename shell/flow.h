// The steps of the main program's flow, for QuantaMirage and for tests that
// drive one step at a time. All work on the main program's globals.
#pragma once

#include <string_view>

namespace qm::flow {

// CloseGraph and exit code 0.
[[noreturn]] void End();
// The line wait after the title; a Q as its first key ends the run.
void TitleWait();
// Key steps until CH is one of `accepted`; returns it.
char PageKeys(std::string_view accepted);
// A menu key, upper-cased; an extended key gives 0 (its scan code is read too).
char MenuKey();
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
// The closing page; Q there, or any key after a sub-menu Q, ends the run.
void ClosingPage();

}  // namespace qm::flow
