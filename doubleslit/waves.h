// SPDX-License-Identifier: GPL-3.0-or-later
// Waves, the module makewav2: waves through the two holes (`makewave`), in
// wave mode or with the photon counter (counter.h).
#pragma once

#include <string_view>

#include "common/apparatus_values.h"
#include "common/outcome.h"
#include "common/page_keys.h"
#include "common/page_windows.h"
#include "common/table.h"
#include "doubleslit/apparatus.h"
#include "doubleslit/counter.h"
#include "platform/graph.h"

namespace qm {

// The wave demonstration, `makewave`: in wave mode two passes of waves
// through the holes onto the plate; in counter mode (`showcounter`) the
// photon counter moved down the plate line, repeated while the user asks.
class WaveDemo {
 public:
  WaveDemo(Apparatus& apparatus, PageWindows& windows, PhotonPaths& paths, bool showcounter)
      : apparatus_(apparatus),
        wavearray_(apparatus.wavearray),
        amplitude_(apparatus.amplitude),
        wavelength_(apparatus.wavelength),
        locphotx_(apparatus.locphotx),
        locphoty_(apparatus.locphoty),
        speed0_(apparatus.speed0),
        laserlength_(apparatus.laserlength),
        x1line_(apparatus.x1line),
        windows_(windows),
        paths_(paths),
        showcounter_(showcounter) {}

  // Done, or Quit after a Q at a wait that accepts it.
  Outcome makewave();

  // The key read last.
  char key() const { return ch_; }

 private:
  // Steps 1 to 9 once.
  Outcome Once();
  void Wait(char& ch, bool& flag, bool upcase, const auto& done) {
    KeyWait(ch, flag, upcase, [&] { return done(ch); });
  }
  // Reads keys until the right arrow.
  void WaitRight(bool& flag) {
    flag = false;
    KeyWait(ch_, flag, false, [&flag] { return flag; });
  }
  bool WaitFor(bool upcase, std::string_view keys) {
    Wait(ch_, goright_, upcase, [keys](char c) { return keys.find(c) != std::string_view::npos; });
    return ch_ != 'Q';
  }
  bool WaitRightOr(std::string_view keys) {
    goright_ = false;
    Wait(ch_, goright_, true,
         [this, keys](char c) { return goright_ || keys.find(c) != std::string_view::npos; });
    return ch_ != 'Q';
  }

  void Plot(int x, int y, int colour);
  void WallRepair();
  void ClearBeamBox();
  void ClearWaveBox();

  void Values();
  void Beam();
  void Frames();
  void FirstPair(int kk);
  void SecondPair(int kk);
  void Tick();
  bool PassEnd();
  bool ClosingLabels();

  Apparatus& apparatus_;
  wavearraytype& wavearray_;
  double amplitude_;
  int& wavelength_;
  int& locphotx_;
  int& locphoty_;
  int& speed0_;
  int& laserlength_;
  int& x1line_;
  PageWindows& windows_;
  PhotonPaths& paths_;
  bool showcounter_;
  PhotonCounter pc_;
  char ch_ = ' ';
  int n_ = 0;  // frame number of the current phase
  int m_ = 0;  // front of the beam wave, in pixels from where it starts
  int k_ = 0;  // sample index of the beam wave while it is drawn

  bool counter_ = false;  // counter mode
  int speedA_ = 80;
  int plate_ = 0;  // 4 * d + speedA: the frame at which the waves reach the plate
  int speed1I_ = 0, speed2I_ = 0, speed3I_ = 0, speed4I_ = 0, speed7_ = 0, speed8_ = 0,
      speed9_ = 0;
  double speed5_ = 0, speed6_ = 0;
  int bigspeed1_ = 0, bigspeed2_ = 0, bigspeed3_ = 0, bigspeed4_ = 0, bigspeed5_ = 0;
  int bigwavefinal_ = 0;
  int y_ = 0, shiftup_ = 0, kk_ = 0;
  bool interfere_ = false, movecounter_ = false, first2_ = false, repeating_ = false;
  bool quit_ = false;  // Q at a push
  bool goright_ = false, godown_ = false;
};

}  // namespace qm
