// SPDX-License-Identifier: GPL-3.0-or-later
// The mystery with photons only: one photon's halves sent through the two
// holes three times, the last time caught by a counter.
#pragma once

#include <string_view>

#include "common/apparatus_values.h"
#include "common/outcome.h"
#include "common/page_keys.h"
#include "common/page_windows.h"
#include "common/photon_pictures.h"
#include "doubleslit/apparatus.h"
#include "platform/graph.h"

namespace qm {

// Top-left corners of the photon halves at step n (the saved images are put
// there in XOR mode). In phase: U1, L1; out of phase: U2 (raised: U2r), L2;
// the long photon's upper half: U3 (raised: U3r).
struct Place {
  int x, y;
  bool operator==(const Place&) const = default;
};
Place U1(const PhotonPaths& p, int n);
Place L1(const PhotonPaths& p, int n);
Place U2(const PhotonPaths& p, int n);
Place U2r(const PhotonPaths& p, int n);
Place L2(const PhotonPaths& p, int n);
Place U3(const PhotonPaths& p, int n);
Place U3r(const PhotonPaths& p, int n);

// The mystery sequence, `Mystery`, with the apparatus values of the shell
// and the pass state it shares with the packet walk.
class MysteryDemo {
 public:
  MysteryDemo(Apparatus& apparatus, PageWindows& windows, PhotonPaths& paths, PhotonPictures& pictures)
      : apparatus_(apparatus),
        windows_(windows),
        paths_(paths),
        pictures_(pictures),
        gammap3_(pictures.gammap3) {}

  // Done, or Quit after a Q at a wait that accepts it.
  Outcome Mystery();

 private:
  enum class Step { On, Quit, Caught };
  void Go();

  // Keys into ch_ (upper-cased if asked, completed by arrowmove) until
  // done() holds.
  void Wait(bool& flag, bool upcase, const auto& done) { KeyWait(ch_, flag, upcase, done); }
  // Upper-cased keys until one of `keys` (or the right arrow, if asked); the
  // flag is reset first. False when the key was Q.
  bool WaitFor(std::string_view keys, bool right = false) {
    paths_.goright = false;
    return WaitKeys(keys, right);
  }
  // The same without resetting the flag.
  bool WaitKeys(std::string_view keys, bool right = false) {
    bool& flag = paths_.goright;
    Wait(flag, true, [&] { return (right && flag) || keys.find(ch_) != std::string_view::npos; });
    return ch_ != 'Q';
  }
  // The same after ch_ := ' ' (the waits of the catch and the collapse).
  bool WaitFresh(std::string_view keys) {
    ch_ = ' ';
    return WaitFor(keys);
  }

  void DrawPhoton(int m);
  bool Emission();
  Step OneStep();
  bool EndOfPass1();
  bool EndOfPass2();
  bool LongPhoton();
  void PrepareCounter();
  void Catch();
  void FinalWait();

  Apparatus& apparatus_;
  PageWindows& windows_;
  PhotonPaths& paths_;
  PhotonPictures& pictures_;
  const ImageBlock& gammap3_;
  // The counter of the third pass: its home x, its saved picture, and
  // whether it has been set up to catch the lower half.
  int phcntst_ = 0;
  ImageBlock pointcount_;
  bool catchphoton_ = false;
  char ch_ = ' ';
  bool fromphoton2_ = false;  // the long photon is in use
  int n_ = 0, m_ = 0, k_ = 0;
  int nn_ = 0;  // the step at which the long halves stand
  int yc1_ = 0, yc2_ = 0, xc2_ = 0;  // the counter's top, bottom and right edges
};

}  // namespace qm
