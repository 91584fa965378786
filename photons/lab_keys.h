// SPDX-License-Identifier: GPL-3.0-or-later
// The photon lab's keys, in one place. No lab key is H, K, M or P: the
// arrows' scan codes read as those letters.
#pragma once

#include "platform/crt.h"

namespace qm {

enum class LabKey {
  None,
  Photon,       // Space (PgDn too, as the go-on key): one photon
  Stream,       // Enter: start or stop the stream
  Curve,        // T: the theory curve on or off
  Counter,      // C: the counter (two holes) or the lower cell (mirror)
  Apparatus,    // S: switch between the two apparatus
  Explain,      // E: the explanation pages
  Quit,         // Q
  WiderHoles,   // up arrow
  CloserHoles,  // down arrow
  ShorterWave,  // left arrow
  LongerWave,   // right arrow
};

// The go-on key of the lab's waits: Space (the key gate turns PgDn into it).
constexpr bool IsLabGoOn(char ch, bool extended) { return !extended && ch == ' '; }

// Tells the back ends what the lab's waits take: the keys of LabKeyOf, with
// Space as the go-on key.
inline void DeclareLabKeys() {
  WaitKeys k;
  for (int key : {kKeySpace, kKeyEnter, int{'T'}, int{'t'}, int{'C'}, int{'c'}, int{'S'}, int{'s'}, int{'E'},
                  int{'e'}, int{'Q'}, int{'q'}, kKeyUp, kKeyDown, kKeyLeft, kKeyRight})
    k.accept(key);
  k.set_go_on(kKeySpace);
  DeclareWaitKeys(k);
}

// A key as ReadKey gave it: `extended` when ch is the scan code after a 0.
constexpr LabKey LabKeyOf(char ch, bool extended) {
  if (IsLabGoOn(ch, extended)) return LabKey::Photon;
  if (extended) {
    switch (ch) {
      case ScanUp: return LabKey::WiderHoles;
      case ScanDown: return LabKey::CloserHoles;
      case ScanLeft: return LabKey::ShorterWave;
      case ScanRight: return LabKey::LongerWave;
      default: return LabKey::None;
    }
  }
  switch (UpCase(ch)) {
    case '\r': return LabKey::Stream;
    case 'T': return LabKey::Curve;
    case 'C': return LabKey::Counter;
    case 'S': return LabKey::Apparatus;
    case 'E': return LabKey::Explain;
    case 'Q': return LabKey::Quit;
    default: return LabKey::None;
  }
}

// Reads one key, both halves of an extended key.
inline LabKey ReadLabKey() {
  DeclareLabKeys();
  const char ch = ReadKey();
  if (ch == 0) return LabKeyOf(ReadKey(), true);
  return LabKeyOf(ch, false);
}

}  // namespace qm
