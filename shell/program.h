// The main program: start-up, title, menus and the framing pages.
#pragma once

namespace qm {

// Runs the whole program; ends through Halt.
void QuantaMirage();

}  // namespace qm
