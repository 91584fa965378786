// SPDX-License-Identifier: GPL-3.0-or-later
// Waves, the module makewav2 (see waves.h).
#include "doubleslit/waves.h"

#include <cmath>
#include <numbers>

#include "platform/crt.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/wave_curves.h"
#include "doubleslit/two_hole_geometry.h"
#include "doubleslit/wave_pages.h"
#include "common/texts.h"

namespace qm {

namespace {

using screen::d;

int R(double v) { return Round(my() * v); }

int PlateX(int x1line) { return TwoHoleGeometryAt(x1line).plate_x; }

}  // namespace

void WaveDemo::Plot(int x, int y, int colour) {
  PutPixel(x, y, colour);
  if (d == 2) PutPixel(x + 1, y, colour);
}
// The whole wall must be drawn before CutHoles, which XORs the hole segments: on a wall that is
// already cut it would close them.
void WaveDemo::WallRepair() {
  SetWriteMode(CopyPut);
  Line(x1line_, R(15), x1line_, R(80));
  CutHoles(TwoHoleGeometryAt(x1line_));
}
// When Beam starts from n_ = 0 it stops as it reaches the wall, so with bigspeed2_ / d at 1 the
// box ends d pixels short of it: a wavelength of 100 gives a start 90 pixels left of the wall,
// bigwavefinal_ 90 and a right edge at x1line_ - d.
void WaveDemo::ClearBeamBox() {
  ClearBox(bigspeed1_, bigspeed5_, bigspeed1_ + (bigspeed2_ / d) * bigwavefinal_ - d, bigspeed4_);
}
void WaveDemo::ClearWaveBox() {
  ClearBox(speed1I_, speed8_, speed1I_ + (2 / d) * speed2I_ * speed0_, speed9_);
}

// Must run before Beam and Frames, which take their edges, steps and frame limits from here.
void WaveDemo::Values() {
  speedA_ = paths_.speedA = 80;
  plate_ = 4 * d + speedA_;
  speed1I_ = x1line_;
  speed2I_ = Round(mx());
  speed3I_ = R(80.5);
  speed4I_ = R(75.5);
  speed5_ = my() * 0.3;
  speed6_ = mx() * 1.1;
  speed7_ = speed4I_ - R(15);
  speed8_ = R(37);
  speed9_ = R(80);
  bigspeed1_ = x1line_ - Round(wavelength_ * 0.9);
  bigspeed2_ = Round(mx());
  bigspeed3_ = locphoty_;
  bigspeed4_ = bigspeed3_ + Round(amplitude_);
  bigspeed5_ = bigspeed3_ - Round(amplitude_);
  // speed0_ is a reference, so this changes the shared Apparatus as well.
  speed0_ = TwoHoleGeometryAt(x1line_).counter_offset;
}

// The beam grows from the gun to the wall.
void WaveDemo::Beam() {
  // n_ is not reset here: a wave pass enters with 0 and grows the beam from its start, while the
  // run with the moving counter enters with speedA_ and goes on from 80.
  int& k = k_;
  int& n = n_;
  const int colour = WaveColour();
  do {
    for (k = 1; k < n;) {
      Plot(bigspeed1_ + n - k, bigspeed3_ + wavearray_[2 * k], colour);
      if (d == 1) {
        k += 5;
      } else {
        Delay(1);
        k += 2;
      }
    }
    ++n;
    if (d == 2) Delay(10);
    if (n > 1 && bigspeed1_ + n < x1line_)
      ClearBox(bigspeed1_, bigspeed5_, bigspeed1_ + (bigspeed2_ / d) * (n - 1), bigspeed4_);
  } while (bigspeed1_ + n < x1line_);
  // Frames moves the beam on from this front, so the wave does not jump between the two phases.
  m_ = n;
  bigwavefinal_ = n;
  ClearBox(bigspeed1_, bigspeed5_, bigspeed1_ + n - 1, bigspeed4_);
  WallRepair();
}

void WaveDemo::FirstPair(int kk) {
  // Sample kk lies n_ - kk steps right of the wall, so each sample moves one step outwards per
  // frame. The + 2 skips the two leading zeros of wave553array. At kk = 1 and y_ = 0 the samples
  // 38 and 82 give rows of about 49 and 66 on the 200-row scale, inside the upper and lower holes.
  const int x = speed1I_ + (n_ - kk) * speed2I_;
  Plot(x, speed3I_ - R(20) - Round(my() * 0.3 * (wave553array[kk + 2] - 2 * y_)),
       WaveColour());
  Plot(x, speed4I_ + R(15) - Round(speed5_ * (wave552array[kk + 2] + 2 * y_)), White);
}

void WaveDemo::SecondPair(int kk) {
  // Here wave554array leaves the lower hole and wave555array the upper one. Frames calls this only
  // while n_ < 80, so the highest index is 78 + 5 = 83, within both curves.
  const int n = n_;
  Plot(speed1I_ + Round((n - kk) * speed6_), speed3I_ - Round(speed5_ * (wave554array[kk + 5] - y_)),
       White);
  Plot(speed1I_ + (n - kk) * Round(mx()),
       speed7_ - Round(speed5_ * (wave555array[kk + 5] - 5 * y_)), Yellow);
}

// The counter's tick for this frame, by its row.
void WaveDemo::Tick() {
  const int n = n_;
  bool tick = false;
  switch (pc_.movenumber) {
    case 2: tick = d == 2 ? n % 5 == 0 : n % 3 == 0; break;
    case 3: tick = d == 2 ? n % 3 == 0 : n % 2 == 0; break;
    case 4: tick = true; break;
    case 5: tick = d == 2 ? n % 3 == 0 : n % 2 == 0; break;
    default: break;
  }
  // The tone is left on; Frames silences it at a pause or at the start of the next frame's
  // bookkeeping.
  if (tick) Sound(kTickHz);
}

void WaveDemo::Frames() {
  int& m = m_;
  int& movenumber = pc_.movenumber;
  int& n = n_;
  y_ = 0;
  n = 0;
  k_ = 1;
  kk_ = 0;
  shiftup_ = 0;
  ImageBlock region;  // the wave region saved in step 4, put back in step 8
  for (;;) {
    const bool full = n >= plate_;
    // From plate_ on only counter mode still draws, and the test below keeps samples 1 to speedA_
    // steps from the wall: at n = 100 those are kk_ 20 to 99.
    const int limit = full ? n + plate_ : n;
    for (; kk_ < limit; ++kk_) {
      if ((!full && !interfere_) || (counter_ && 1 <= n - kk_ && n - kk_ <= speedA_)) {
        FirstPair(kk_);
      } else if (!counter_ && n < speedA_) {
        SecondPair(kk_);
      }
      SetColor(Yellow);
      SetColor(d == 1 ? White : Yellow);
    }
    // Every sixth frame y_ shifts the curves against their trend, which offsets the climb or fall
    // as the table index advances.
    if (++shiftup_ == 6) {
      shiftup_ = 0;
      ++y_;
    }
    ++n;
    kk_ = 1;
    if (movecounter_) NoSound();

    // This must select the same frames as the PutImage below, which needs the saved region. Frame
    // 80 is left out in the interference pass because it is the last and has to stay on the
    // screen.
    if (!counter_ && 78 < n && n < plate_ && !(interfere_ && n == speedA_)) {
      region = ImageBlock{};
      if (interfere_)
        GetImage(Round(mx640() * 311), speed8_, Round(mx640() * 477), speed9_,
                 region);
      else
        GetImage(speed1I_ + speed2I_, speed8_, speed1I_ + speed2I_ * n - Round(mx() * 2), speed9_,
                 region);
    }

    // The beam keeps flowing, cut d pixels short of the wall.
    if (paths_.firstbigwave) {
      // Once also reads this flag: when it is false at the top of its loop, a wave-mode pass
      // becomes the interference pass.
      paths_.firstbigwave = false;
    } else {
      const int colour = WaveColour();
      for (k_ = 1; k_ < m; ++k_) {
        const int x = bigspeed1_ + m - k_;
        if (x < x1line_ - d) PutPixel(x, bigspeed3_ + wavearray_[2 * k_], colour);
      }
    }
    ++m;
    k_ = 1;

    if (counter_ && n > plate_) {
      if (!movecounter_) Sound(kTickHz);
      Delay(kTickMs);
      NoSound();
      // Happens once per run, at the first frame past plate_: 85 at d 1, 89 at d 2.
      if (first2_) {
        wavetext(windows_, 10);
        WaitFor(true, "\rQ");  // Q only ends this wait
        first2_ = false;
      }
    }

    if (!movecounter_ && n % 15 == 0) {  // the user's push
      if (counter_ && first2_) {
        // Page 88's prompt, still on the screen, offers Q.
        if (!WaitRightOr("Q")) {
          // Frames returns nothing, so Once checks this flag before it calls PassEnd.
          quit_ = true;
          return;
        }
      } else {
        WaitRight(goright_);
      }
    }

    if (!counter_ && n < plate_) {
      if (n <= 78) {
        if (d == 2) Delay(10);
        // n has already been advanced, so the farthest sample drawn was n - 2 steps out; n - 1
        // steps of speed6_, the wider spacing, cover both waves.
        ClearBox(speed1I_, speed8_, speed1I_ + Round((n - 1) * speed6_), speed9_);
      } else if (!(interfere_ && n == speedA_)) {
        // XORing the saved picture over itself blanks it.
        PutImage(speed1I_ + speed2I_, speed8_, region, XORPut);
        region = ImageBlock{};
      }
    }

    if (counter_) {
      if (d == 2) Delay(1);
      const int w = full ? speedA_ : n - 1;
      // 0.92 * speed6_ is about 1.01 mx() a step, just over the spacing FirstPair uses, so the box
      // covers the farthest sample.
      ClearBox(speed1I_, speed8_, speed1I_ + Round(0.92 * speed6_ * w), speed9_);
      if (n >= speedA_ + 6) {
        const int px = PlateX(x1line_);
        Line(px, R(15), px, R(80));
      }
    }

    FullScreen();
    if ((!counter_ && n < plate_) || (counter_ && n < 2 * speedA_)) {
      if (d == 2) Delay(4);
      ClearBeamBox();
    }

    // The wave box starts in the wall's own column, so clearing it wipes part of the wall.
    WallRepair();

    if (movecounter_ && n > plate_) {
      Tick();
      // Starting from movenumber 2, the pauses fall at n = 85, 90, 95 and 100 at d 1, and at 90,
      // 120, 130 and 140 at d 2. The fourth makes movenumber 6, which ends the run before the
      // limit of 160.
      const bool pause =
          (d == 2 && ((movenumber >= 4 && n % 10 == 0) || (movenumber < 4 && n % 30 == 0))) ||
          (d == 1 && n % 5 == 0);
      if (pause) {
        NoSound();
        WaitRight(godown_);
        pc_.Movethecounter(movenumber);
        ++movenumber;
      }
    }

    if (movenumber == 6) break;
    if (!counter_) {
      if (interfere_ ? n >= speedA_ : n >= plate_) break;
    } else if (movecounter_ ? n >= 2 * speedA_ : n >= Round(1.5 * speedA_ - 20)) {
      // Without the moving counter the limit is 1.5 * 80 - 20 = 100 frames.
      break;
    }
  }
}

// The pages and waits that end a pass; false when the user quit.
bool WaveDemo::PassEnd() {
  NoSound();
  if (!counter_) {
    if (interfere_) {
      wavetext(windows_, 5);
      return WaitRightOr("\rQ");
    }
    wavetext(windows_, 3);
    WaitFor(false, "\r");
    wavetext(windows_, 4);
    if (!WaitFor(true, " Q")) return false;
    if (!WaitRightOr("Q")) return false;
  } else if (!movecounter_) {
    wavetext(windows_, 9);
    if (!WaitFor(true, "HQ")) return false;
    if (n_ > speedA_) {
      movecounter_ = true;
      // Beam starts from this value in the next round, and it stays below the 2 * speedA_ that
      // would end the loop in Once.
      n_ = speedA_;
      pc_.movenumber = 1;
      pc_.Movethecounter(1);
      // Position 1 is handled here, so Frames begins with 2.
      pc_.movenumber = 2;
    }
    wavetext(windows_, 11);
    WaitFor(false, "\r");
    WaitRight(goright_);
  } else {
    wavetext(windows_, 12);
    if (!WaitFor(true, "\rQ")) return false;
    wavetext(windows_, 13);
    if (!WaitFor(true, " QR")) return false;
    if (ch_ != 'R') {  // R repeats the run at once
      wavetext(windows_, 135);
      if (!WaitFor(true, " QR")) return false;
    }
    repeating_ = ch_ == 'R';
  }
  ClearBeamBox();
  ClearWaveBox();
  FullScreen();
  // The boxes reach across the wall and the plate line: draw them again.
  if (counter_ && movecounter_) Drawholes(x1line_, windows_.yloc1);
  return true;
}

// The words stand left of the plate line, clear of the plot; the arrow runs
// from the plate line to the plot. Page 135's prompt is still on the screen,
// so its keys hold here: R repeats the run, Q quits. False on Q.
bool WaveDemo::ClosingLabels() {
  const int x0 = pc_.phcntst + speed0_;
  // All three rows start at the same x, set by the width of the last word so that it ends at the
  // plate line.
  const int words = PlateX(x1line_) - TextWidth(Said("label: the count plot", "SECOND "));
  OutTextXY(words, locphoty_ - R(5), Said("label: the count plot", "COUNTS "));
  OutTextXY(words, locphoty_ + R(5), Said("label: the count plot", " PER  "));
  OutTextXY(words, locphoty_ + R(15), Said("label: the count plot", "SECOND "));
  Line(x0, locphoty_ - R(12), x0 + Round(mx() * 35), locphoty_ - R(12));
  OutTextXY(x0 + Round(mx() * 33), locphoty_ - R(15), ">");
  godown_ = false;
  if (!WaitFor(true, "\r RQ")) return false;
  repeating_ = ch_ == 'R';
  return true;
}

Outcome WaveDemo::Once() {
  int& movenumber = pc_.movenumber;
  counter_ = showcounter_;
  repeating_ = false;
  // These start afresh because a repeated run uses the same object.
  movenumber = 0;
  pc_.countk = 1;
  pc_.firstmove = true;

  wavetext(windows_, counter_ ? 7 : 1);
  if (!WaitFor(true, "\rQ")) return Outcome::Quit;
  Drawholes(x1line_, windows_.yloc1);
  laser(paths_, apparatus_);
  if (counter_) pc_.makecounter(x1line_, laserlength_, speed0_, locphoty_);
  wavetext(windows_, counter_ ? 8 : 2);
  first2_ = true;
  // The result is not tested here; ch_ still holds a Q for the check after page 88.
  WaitRightOr("RQ");
  if (counter_) wavetext(windows_, 88);
  if (ch_ == 'Q') return Outcome::Quit;

  FullScreen();
  Values();
  m_ = 0;
  k_ = 1;
  // Keeps interfere_ false in the first round of the loop below.
  paths_.firstbigwave = true;
  interfere_ = false;
  movecounter_ = false;
  SetWriteMode(CopyPut);
  SetLineStyle(SolidLn, 0, NormWidth);
  n_ = 0;

  for (;;) {
    if (!counter_ && !paths_.firstbigwave) interfere_ = true;
    Drawholes(x1line_, windows_.yloc1);
    Beam();
    Frames();
    if (quit_ || !PassEnd()) return Outcome::Quit;
    y_ = shiftup_ = kk_ = 0;
    k_ = 1;
    // Lets Beam grow from its start again for the second wave pass; counter mode keeps the value
    // PassEnd left.
    if (!counter_ && !interfere_) n_ = 0;
    FullScreen();
    // The interference pass ends with n_ at 80, above 0.12 of the width (77 for GetMaxX() at 639),
    // so wave mode stops after two passes. A waiting key ends the loop earlier.
    if (KeyPressed() || (interfere_ && n_ >= Round(GetMaxX() * 0.12)) ||
        (counter_ && n_ >= 2 * speedA_) || movenumber == 6)
      break;
  }

  if (movenumber == 6) {
    // After R the labels are skipped, but an R at the labels' own wait also sets repeating_, hence
    // the second test.
    if (!repeating_ && !ClosingLabels()) return Outcome::Quit;
    if (repeating_) {
      ClearDevice();
      Drawholes(x1line_, windows_.yloc1);
      showcounter_ = true;
    }
  }
  return repeating_ ? Outcome::Repeat : Outcome::Done;
}

Outcome WaveDemo::makewave() {
  Outcome outcome;
  do {
    outcome = Once();
  } while (outcome == Outcome::Repeat);
  return outcome;
}

}  // namespace qm
