#include "doubleslit/waves.h"

#include <cmath>
#include <numbers>

#include "doubleslit/apparatus.h"
#include "platform/crt.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/wave_pages.h"

namespace qm {

namespace makewav2 {
void reset() {
  n = m = k = 0;
  gunx = 0;
  phcntst = 0;
  counterpnt = ImageBlock{};
  size = 0;
  movenumber = 0;
  countk = 1;
  firstmove = true;
  secondmove = false;
  counterspeed0 = counterlocphoty = 0;
}
}  // namespace makewav2

namespace {

using screen::d;

int R(double v) { return Round(my() * v); }
int WaveColour() { return d == 1 ? 3 : 14; }



int PlateX(int x1line) { return x1line + Round(GetMaxX() * 0.27); }

// Top of counter row j.
int Row(int j) { return j * R(27); }

// A key wait: reads keys into ch (upper-cased if asked, then completed by
// arrowmove) until done(ch) holds.
template <typename Done>
void Wait(char& ch, bool& flag, bool upcase, Done done) {
  do {
    ch = ReadKey();
    if (upcase) ch = UpCase(ch);
    arrowmove(flag, ch);
  } while (!done(ch));
}

// Reads keys until the right arrow.
void WaitRight(char& ch, bool& flag) {
  flag = false;
  Wait(ch, flag, false, [&flag](char) { return flag; });
}

// One run of the demonstration, in either mode.
class WaveRun {
 public:
  WaveRun(wavearraytype& wavearray, double amplitude, int& wavelength, int& locphotx,
          int& locphoty, int& speed0, int& laserlength, int& x1line, char& ch)
      : wavearray_(wavearray),
        amplitude_(amplitude),
        wavelength_(wavelength),
        locphotx_(locphotx),
        locphoty_(locphoty),
        speed0_(speed0),
        laserlength_(laserlength),
        x1line_(x1line),
        ch_(ch) {}

  // Steps 1 to 9 once; false when the user quit.
  bool Once();
  bool repeating() const { return repeating_; }

 private:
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

  void Plot(int x, int y, int colour) {
    PutPixel(x, y, colour);
    if (d == 2) PutPixel(x + 1, y, colour);
  }
  void WallRepair() {
    SetWriteMode(CopyPut);
    Line(x1line_, R(15), x1line_, R(80));
    SetWriteMode(XORPut);
    Line(x1line_, R(70), x1line_, R(65));
    Line(x1line_, R(50), x1line_, R(45));
    SetWriteMode(CopyPut);
  }
  void ClearBeamBox() {
    ClearBox(bigspeed1_, bigspeed5_, bigspeed1_ + (bigspeed2_ / d) * bigwavefinal_ - d, bigspeed4_);
  }
  void ClearWaveBox() {
    ClearBox(speed1I_, speed8_, speed1I_ + (2 / d) * speed2I_ * speed0_, speed9_);
  }

  void Values();
  void Beam();
  void Frames();
  void FirstPair(int kk);
  void SecondPair(int kk);
  void Tick();
  bool PassEnd();
  void ClosingLabels();

  wavearraytype& wavearray_;
  double amplitude_;
  int& wavelength_;
  int& locphotx_;
  int& locphoty_;
  int& speed0_;
  int& laserlength_;
  int& x1line_;
  char& ch_;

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
  bool goright_ = false, godown_ = false;
};

void WaveRun::Values() {
  speedA_ = makewavu::speedA = 80;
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
  speed0_ = Round(GetMaxX() * 0.125);
}

// The beam grows from the gun to the wall.
void WaveRun::Beam() {
  using makewav2::k;
  using makewav2::n;
  const int colour = static_cast<int>(makewavu::colorit);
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
  makewav2::m = n;
  bigwavefinal_ = n;
  ClearBox(bigspeed1_, bigspeed5_, bigspeed1_ + n - 1, bigspeed4_);
  WallRepair();
}

void WaveRun::FirstPair(int kk) {
  using makewavu::colorit;
  const int x = speed1I_ + (makewav2::n - kk) * speed2I_;
  Plot(x, speed3I_ - R(20) - Round(my() * 0.3 * (wave553array[kk + 2] - 2 * y_)),
       static_cast<int>(colorit));
  colorit = 15;
  Plot(x, speed4I_ + R(15) - Round(speed5_ * (wave552array[kk + 2] + 2 * y_)), 15);
  colorit = static_cast<unsigned>(WaveColour());
}

void WaveRun::SecondPair(int kk) {
  const int n = makewav2::n;
  Plot(speed1I_ + Round((n - kk) * speed6_), speed3I_ - Round(speed5_ * (wave554array[kk + 5] - y_)),
       15);
  Plot(speed1I_ + (n - kk) * Round(mx()),
       speed7_ - Round(speed5_ * (wave555array[kk + 5] - 5 * y_)), 14);
}

// The counter's tick for this frame, by its row.
void WaveRun::Tick() {
  const int n = makewav2::n;
  bool tick = false;
  switch (makewav2::movenumber) {
    case 2: tick = d == 2 ? n % 5 == 0 : n % 3 == 0; break;
    case 3: tick = d == 2 ? n % 3 == 0 : n % 2 == 0; break;
    case 4: tick = true; break;
    case 5: tick = d == 2 ? n % 3 == 0 : n % 2 == 0; break;
    default: break;
  }
  if (tick) Sound(400);
}

void WaveRun::Frames() {
  using makewav2::m;
  using makewav2::movenumber;
  using makewav2::n;
  y_ = 0;
  n = 0;
  makewav2::k = 1;
  kk_ = 0;
  shiftup_ = 0;
  ImageBlock region;  // the wave region saved in step 4, put back in step 8
  for (;;) {
    const bool full = n >= plate_;
    const int limit = full ? n + plate_ : n;
    for (; kk_ < limit; ++kk_) {
      if ((!full && !interfere_) || (counter_ && 1 <= n - kk_ && n - kk_ <= speedA_)) {
        FirstPair(kk_);
      } else if (!counter_ && n < speedA_) {
        SecondPair(kk_);
      }
      SetColor(14);
      makewavu::colorit = static_cast<unsigned>(WaveColour());
      SetColor(d == 1 ? 15 : 14);
    }
    if (++shiftup_ == 6) {
      shiftup_ = 0;
      ++y_;
    }
    ++n;
    kk_ = 1;
    if (movecounter_) NoSound();

    if (!counter_ && 78 < n && n < plate_ && !(interfere_ && n == speedA_)) {
      region = ImageBlock{};
      if (interfere_)
        GetImage(Round(GetMaxX() / 639.0 * 311), speed8_, Round(GetMaxX() / 639.0 * 477), speed9_,
                 region);
      else
        GetImage(speed1I_ + speed2I_, speed8_, speed1I_ + speed2I_ * n - Round(mx() * 2), speed9_,
                 region);
    }

    // The beam keeps flowing, cut d pixels short of the wall.
    if (makewavu::firstbigwave) {
      makewavu::firstbigwave = false;
    } else {
      const int colour = static_cast<int>(makewavu::colorit);
      for (makewav2::k = 1; makewav2::k < m; ++makewav2::k) {
        const int x = bigspeed1_ + m - makewav2::k;
        if (x < x1line_ - d) PutPixel(x, bigspeed3_ + wavearray_[2 * makewav2::k], colour);
      }
    }
    ++m;
    makewav2::k = 1;

    if (counter_ && n > plate_) {
      if (!movecounter_) Sound(400);
      Delay(20);
      NoSound();
      if (first2_) {
        wavetext(10);
        WaitFor(true, "\rQ");  // Q only ends this wait
        first2_ = false;
      }
    }

    if (!movecounter_ && n % 15 == 0) WaitRight(ch_, goright_);  // the user's push

    if (!counter_ && n < plate_) {
      if (n <= 78) {
        if (d == 2) Delay(10);
        ClearBox(speed1I_, speed8_, speed1I_ + Round((n - 1) * speed6_), speed9_);
      } else if (!(interfere_ && n == speedA_)) {
        PutImage(speed1I_ + speed2I_, speed8_, region, XORPut);
        region = ImageBlock{};
      }
    }

    if (counter_) {
      if (d == 2) Delay(1);
      const int w = full ? speedA_ : n - 1;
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

    WallRepair();

    if (movecounter_ && n > plate_) {
      Tick();
      const bool pause =
          (d == 2 && ((movenumber >= 4 && n % 10 == 0) || (movenumber < 4 && n % 30 == 0))) ||
          (d == 1 && n % 5 == 0);
      if (pause) {
        NoSound();
        WaitRight(ch_, godown_);
        Movethecounter(movenumber);
        ++movenumber;
      }
    }

    if (movenumber == 6) break;
    if (!counter_) {
      if (interfere_ ? n >= speedA_ : n >= plate_) break;
    } else if (movecounter_ ? n >= 2 * speedA_ : n >= Round(1.5 * speedA_ - 20)) {
      break;
    }
  }
}

// The pages and waits that end a pass; false when the user quit.
bool WaveRun::PassEnd() {
  NoSound();
  if (!counter_) {
    if (interfere_) {
      wavetext(5);
      return WaitRightOr("\rQ");
    }
    wavetext(3);
    WaitFor(false, "\r");
    wavetext(4);
    if (!WaitFor(true, " Q")) return false;
    if (!WaitRightOr("Q")) return false;
  } else if (!movecounter_) {
    wavetext(9);
    if (!WaitFor(true, "HQ")) return false;
    if (makewav2::n > speedA_) {
      movecounter_ = true;
      makewav2::n = speedA_;
      makewav2::movenumber = 1;
      Movethecounter(1);
      makewav2::movenumber = 2;
    }
    wavetext(11);
    WaitFor(false, "\r");
    WaitRight(ch_, goright_);
  } else {
    wavetext(12);
    if (!WaitFor(true, "\rQ")) return false;
    wavetext(13);
    if (!WaitFor(true, " QR")) return false;
    wavetext(135);
    if (!WaitFor(true, " QR")) return false;
    repeating_ = ch_ == 'R';
  }
  ClearBeamBox();
  ClearWaveBox();
  FullScreen();
  return true;
}

void WaveRun::ClosingLabels() {
  const int x0 = makewav2::phcntst + speed0_;
  OutTextXY(x0, locphoty_ - R(5), "COUNTS ");
  OutTextXY(x0, locphoty_ + R(5), " PER  ");
  OutTextXY(x0, locphoty_ + R(15), "SECOND ");
  Line(x0, locphoty_ - R(12), x0 + Round(mx() * 35), locphoty_ - R(12));
  OutTextXY(x0 + Round(mx() * 33), locphoty_ - R(15), ">");
  godown_ = false;
  WaitFor(true, "\r ");
}

bool WaveRun::Once() {
  using makewav2::movenumber;
  counter_ = makewavu::showcounter;
  repeating_ = false;
  movenumber = 0;
  makewav2::countk = 1;
  makewav2::firstmove = true;

  wavetext(counter_ ? 7 : 1);
  if (!WaitFor(true, "\rQ")) return false;
  Drawholes(x1line_, makewavu::yloc1);
  laser(wavelength_, locphotx_, locphoty_, speed0_, laserlength_, x1line_, makewav2::gunx);
  if (counter_) makecounter(x1line_, laserlength_, speed0_, locphoty_);
  wavetext(counter_ ? 8 : 2);
  first2_ = true;
  WaitRightOr("RQ");
  if (counter_) wavetext(88);
  if (ch_ == 'Q') return false;

  FullScreen();
  Values();
  makewav2::m = 0;
  makewav2::k = 1;
  makewavu::firstbigwave = true;
  interfere_ = false;
  movecounter_ = false;
  SetWriteMode(CopyPut);
  SetLineStyle(SolidLn, 0, NormWidth);
  makewav2::n = 0;

  for (;;) {
    if (!counter_ && !makewavu::firstbigwave) interfere_ = true;
    Drawholes(x1line_, makewavu::yloc1);
    Beam();
    Frames();
    if (!PassEnd()) return false;
    y_ = shiftup_ = kk_ = 0;
    makewav2::k = 1;
    if (!counter_ && !interfere_) makewav2::n = 0;
    FullScreen();
    if (KeyPressed() || (interfere_ && makewav2::n >= Round(GetMaxX() * 0.12)) ||
        (counter_ && makewav2::n >= 2 * speedA_) || movenumber == 6)
      break;
  }

  if (movenumber == 6) {
    ClosingLabels();
    if (repeating_) {
      ClearDevice();
      Drawholes(x1line_, makewavu::yloc1);
      makewavu::showcounter = true;
    }
  }
  return true;
}

}  // namespace

void makewave(wavearraytype& wavearray, double amplitude, int& wavelength, int& locphotx,
              int& locphoty, int& speed0, int& laserlength, int& x1line, char& ch) {
  WaveRun run(wavearray, amplitude, wavelength, locphotx, locphoty, speed0, laserlength, x1line, ch);
  while (run.Once() && run.repeating()) {
  }
}

void makecounter(int x1line, int laserlength, int speed0, int locphoty) {
  using namespace makewav2;
  phcntst = x1line + laserlength + Round(mx() * 9);
  counterspeed0 = speed0;
  counterlocphoty = locphoty;
  const int x0 = phcntst + speed0, x1 = x0 + laserlength;
  const int top = locphoty - R(5), bottom = locphoty + R(5);
  // The box is saved and moved as an image: its lines must lie inside the
  // saved rectangle, whatever line width the title screen left.
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(x0, top, x1, top);
  Line(x0, bottom, x1, bottom);
  Line(x0, top, x0, bottom);
  Line(x1, top, x1, bottom);
  size = ImageSize(x0, top, x1, bottom);
  counterpnt = ImageBlock{};
  GetImage(x0, top, x1, bottom, counterpnt);
  OutTextXY(x0, locphoty + R(15), " PHOTO ");
  OutTextXY(x0, locphoty + R(27), "COUNTER");
}

void CountPoint(int k, int& x, int& y) {
  using std::numbers::pi;
  const int speed0 = makewav2::counterspeed0;
  const double c = std::cos(k * pi / 30), s = std::sin(k * pi / 120);
  x = makewav2::phcntst + 2 * speed0 + Round(speed0 * 0.17 * 5 * c * c * s * s);
  y = Round(my() * 27 * k / 30);
}

void Movethecounter(int movenumber) {
  using namespace makewav2;
  const int x0 = phcntst + counterspeed0;
  const int locphoty = counterlocphoty;
  const auto plot = [](int kk) {
    int x = 0, y = 0;
    CountPoint(kk, x, y);
    PutPixel(x, y, static_cast<int>(makewavu::colorit));
  };
  int kk = countk;
  const bool wasfirst = firstmove;
  if (firstmove) {
    secondmove = true;
    PutImage(x0, locphoty - R(5), counterpnt, XORPut);
    PutImage(x0, Row(movenumber - 1), counterpnt, XORPut);
    SetColor(0);
    OutTextXY(x0, locphoty + R(15), " PHOTO ");
    OutTextXY(x0, locphoty + R(27), "COUNTER");
  }
  SetColor(d == 1 ? 3 : 14);
  if (!wasfirst) {
    if (secondmove) {
      for (kk = 0; kk <= 30; ++kk) {
        plot(kk);
        countk = kk;
      }
      kk = 30;
      secondmove = false;
    }
    if (movenumber < 5) {
      const int last = countk + 30;
      for (; kk <= last; ++kk) {
        plot(kk);
        countk = kk;
      }
    }
    PutImage(x0, Row(movenumber - 2), counterpnt, XORPut);
    PutImage(x0, Row(movenumber - 1), counterpnt, XORPut);
  }
  firstmove = false;
}

}  // namespace qm
