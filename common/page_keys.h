// SPDX-License-Identifier: GPL-3.0-or-later
// Page keys, the page wrapper and key helper: a page shown in its window, and
// the system's key protocol (the key step and the waits built on it).
#pragma once

#include "common/page_windows.h"
#include "common/page_writer.h"
#include "platform/crt.h"

namespace qm {

// Shows page s through graphwindwrite in the window at `edges` with the
// writer's flags and font rule; the window's right and bottom edges come back
// in edges.xloc1 and windows.yloc1.
void screenwrap(STRARRAYTYPE& s, WindowEdges& edges, PageWindows& windows);

// Completes an extended key: after a 0 reads the scan code into ch; the
// right arrow sets gomove, the down arrow clears it. Ordinary keys pass.
void arrowmove(bool& gomove, char& ch);
// arrowmove's rule for the movement flag, given the scan code.
void ArrowFlag(bool& gomove, char scan);

// The keys a wait's rule takes: each key a reader can press, put into ch as
// the wait's key step would (upper-cased when asked, an arrow as its scan
// code with its movement flag), asked of done(). ch and gomove are left as
// they were. The go-on key is the first taken of Enter, Space, the right and
// the up arrow: the key each prompt names.
template <typename Done>
WaitKeys RuleKeys(char& ch, bool& gomove, bool upcase, Done& done) {
  const char ch0 = ch;
  const bool gomove0 = gomove;
  WaitKeys keys;
  for (int k : kReaderKeys) {
    bool taken = false;
    if (k >= kKeyExtended) {
      ch = static_cast<char>(k - kKeyExtended);
      ArrowFlag(gomove, ch);
      taken = done();
      gomove = gomove0;
    } else {
      // A letter key gives the small letter, with Shift the capital.
      for (char c : {static_cast<char>(k >= 'A' && k <= 'Z' ? k - 'A' + 'a' : k), static_cast<char>(k)}) {
        ch = upcase ? UpCase(c) : c;
        taken = taken || done();
      }
    }
    if (taken) keys.accept(k);
  }
  ch = ch0;
  keys.choose_go_on();
  return keys;
}

// The usual key step: ch := UpCase(ReadKey); arrowmove(gomove, ch).
char KeyStep(bool& gomove);

// Key steps into ch until done() holds: ch := ReadKey (upper-cased when
// asked), then arrowmove with the movement flag.
// The wait declares the keys its rule takes while it lasts.
template <typename Done>
void KeyWait(char& ch, bool& gomove, bool upcase, Done done) {
  DeclareWaitKeys(RuleKeys(ch, gomove, upcase, done));
  do {
    ch = ReadKey();
    if (upcase) ch = UpCase(ch);
    arrowmove(gomove, ch);
  } while (!done());
  DeclareWaitKeys(WaitKeys{});
}

// Declares a wait that takes the characters `keys` (upper-case letters,
// '\r' for Enter), or every key when keys is empty, with its go-on key
// (0: none, as at a menu).
void DeclareKeys(std::string_view keys, int go_on = 0);

}  // namespace qm
