// SPDX-License-Identifier: GPL-3.0-or-later
// Counter: the photon counter of the wave demonstration's counter mode
// (`makecounter`, `Movethecounter`), part of the module makewav2.
#pragma once

#include "platform/graph.h"

namespace qm {

// The counter's tick on the speaker: one counted photon.
inline constexpr unsigned kTickHz = 400;
inline constexpr int kTickMs = 20;
// One tick, sounded and ended (where nothing else is drawn meanwhile).
void CounterTick();

// The photon counter of counter mode: the box beside the plate line, its
// place, and the count plot drawn as it moves down.
class PhotonCounter {
 public:
  // Draws the counter box beside the plate line with its labels and saves the
  // empty box image.
  void makecounter(int x1line, int laserlength, int speed0, int locphoty);
  // Moves the counter to row movenumber - 1 (the first call takes it from its
  // start place to row 0) and extends the count plot.
  void Movethecounter(int movenumber);
  // The count plot's point for index k (0 to 120).
  void CountPoint(int k, int& x, int& y) const;

  int phcntst = 0;        // x reference: x1line + laserlength + Round(mx * 9)
  ImageBlock counterpnt;  // the empty counter box
  unsigned size = 0;      // its bytes
  int movenumber = 0;     // position number: 0, 1 at the first move, 6 after the last
  int countk = 1;         // last index of the count plot drawn so far
  bool firstmove = true, secondmove = false;
  int counterspeed0 = 0, counterlocphoty = 0;  // the run's values it is placed from
};

}  // namespace qm
