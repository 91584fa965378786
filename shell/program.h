// SPDX-License-Identifier: GPL-3.0-or-later
// Program: the entry point the front ends run.
#pragma once

namespace qm {

// Runs the whole program in a new Session; ends through Halt.
void QuantaMirage();

}  // namespace qm
