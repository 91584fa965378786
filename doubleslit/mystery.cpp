// The mystery with photons only. Pass 1: the short photon's halves meet in
// phase on the plate. Pass 2: they arrive out of phase; the long photon's walk
// follows and a counter is set up behind the plate. Pass 3: the long halves
// stop after the holes, the counter is pushed in front of the lower one and
// the upper one "collapses".
#include "doubleslit/mystery.h"

#include <string_view>

#include "beamsplitter/apparatus_picture.h"
#include "doubleslit/plate.h"
#include "doubleslit/apparatus.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "shell/mainprog.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/wave_pages.h"

namespace qm {

namespace mystery {
void reset() {
  phcntst = 0;
  pointcount = ImageBlock{};
  catchphoton = false;
}
}  // namespace mystery

namespace {

using screen::d;
using screen::maxx;
using screen::maxy;

int R(double v) { return Round(v); }


}  // namespace

Place U1(int n) {
  using namespace makewavu;
  return {speed1 + speed2 * n + d, speed3 - R(40 * maxy - 0.145 * maxy * n)};
}
Place L1(int n) {
  using namespace makewavu;
  return {speed1 + speed2 * n + d, speed3 - R(20 * maxy + 0.145 * maxy * n)};
}
Place U2(int n) {
  using namespace makewavu;
  return {R(speed1 + speed4 * n + d), speed3 - R(40 * maxy - 0.45 * maxy * n)};
}
Place U2r(int n) {
  using namespace makewavu;
  return {R(speed1 + speed4 * n + d), speed3 - R(50 * maxy - 0.45 * maxy * n)};
}
Place L2(int n) {
  using namespace makewavu;
  return {speed1 + speed2 * n + d, speed3 - R(20 * maxy - 0.15 * maxy * n)};
}
Place U3(int n) {
  using namespace makewavu;
  return {R(speed1 + 1.25 * speed4 * n + d), speed3 - R(40 * maxy - 0.55 * maxy * n)};
}
Place U3r(int n) {
  using namespace makewavu;
  return {R(speed1 + 1.25 * speed4 * n + d), speed3 - R(50 * maxy - 0.55 * maxy * n)};
}

namespace {

void Put(const ImageBlock& image, Place at) { PutImage(at.x, at.y, image, XORPut); }

// One run of the sequence. The apparatus values are the shell's; the pass
// state is the double-slit module's, shared with the packet walk.
class MysteryRun {
 public:
  explicit MysteryRun(const ImageBlock& gammap3) : gammap3_(gammap3) {}
  void Go();

 private:
  enum class Step { On, Quit, Caught };

  // Keys into ch_ (upper-cased if asked, completed by arrowmove) until
  // done() holds.
  template <typename Done>
  void Wait(bool& flag, bool upcase, Done done) {
    do {
      ch_ = ReadKey();
      if (upcase) ch_ = UpCase(ch_);
      arrowmove(flag, ch_);
    } while (!done());
  }
  // Upper-cased keys until one of `keys` (or the right arrow, if asked); the
  // flag is reset first. False when the key was Q.
  bool WaitFor(std::string_view keys, bool right = false) {
    makewavu::goright = false;
    return WaitKeys(keys, right);
  }
  // The same without resetting the flag.
  bool WaitKeys(std::string_view keys, bool right = false) {
    bool& flag = makewavu::goright;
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

  const ImageBlock& gammap3_;
  char ch_ = ' ';
  bool fromphoton2_ = false;  // the long photon is in use
  int n_ = 0, m_ = 0, k_ = 0;
  int nn_ = 0;  // the step at which the long halves stand
  int yc1_ = 0, yc2_ = 0, xc2_ = 0;  // the counter's top, bottom and right edges
};

// Pixel m of the photon shifted by k_ - 1 samples: the short one at a half
// (narrow screen) or one pixel per sample, the long one at a sixth or a third.
void MysteryRun::DrawPhoton(int m) {
  using namespace makewavu;
  const int locphotx = images::locphotx, locphoty = images::locphoty;
  const int index = m + d + 1 - k_;
  int p, s;
  if (fromphoton2_) {
    p = d == 1 ? R(m / 6.0) : R(m / 3.0);
    s = wavephoarray22[index];
  } else {
    p = d == 1 ? R(m / 2.0) : m;
    s = mainprog::wavephoarray[index];  // beyond 84 the table reads 0
  }
  PutPixel(locphotx + d + p, locphoty + s, static_cast<int>(colorit));
}

// The photon at the muzzle (first in a pass), then its slide into the wall.
// False when the user quit at a page.
bool MysteryRun::Emission() {
  using namespace makewavu;
  const int step = fromphoton2_ ? 3 : 1;
  if (first) {
    const int last = fromphoton2_ ? 250 : 84;
    for (m_ = 1; m_ <= last; m_ += step) DrawPhoton(m_);
    m_ = 1;
    if (!interfere) {
      wavetext(16);
      if (!WaitFor("RQ", true)) return false;
      wavetext(165);
      if (!WaitFor("\rRQ")) return false;
    }
    FullScreen();
    first = false;
  }

  const int locphotx = images::locphotx, locphoty = images::locphoty;
  const int half = R((8 * GetMaxY()) / 199.0);
  const int wavespeed2 = locphoty - half, wavespeed3 = locphotx + 84,
            wavespeed4 = locphoty + half;
  const int end = fromphoton2_ ? 249 : 83;
  do {
    for (m_ = k_; m_ <= end; m_ += step) DrawPhoton(m_);
    ++k_;
    m_ = k_;
    if (d == 2) Delay(10);
    SetViewPort(locphotx + d, wavespeed2, wavespeed3, wavespeed4, true);
    ClearViewPort();
    FullScreen();
    Line(makewavu::x1line, wavespeed2, makewavu::x1line, wavespeed4);
  } while (k_ < 84);
  return true;
}

MysteryRun::Step MysteryRun::OneStep() {
  using namespace makewavu;
  if (firstbigwave) {
    if (!Emission()) return Step::Quit;
    if (fromphoton2_) nn_ = n_;
  }
  firstbigwave = false;

  const ImageBlock& image = fromphoton2_ ? sixit : gammap3_;
  Place upper, lower;
  if (!interfere) {
    upper = U1(n_), lower = L1(n_);
  } else if (!fromphoton2_) {
    upper = U2(n_), lower = L2(n_);
  } else {
    upper = U1(nn_), lower = L1(nn_);
  }
  Put(image, upper);
  Put(image, lower);

  if (n_ % 15 == 0) {
    goright = false;
    if (!interfere)
      Wait(goright, false, [] { return goright; });
    else
      Wait(goright, false, [this] { return goright || ch_ == 'H'; });
    if (mystery::catchphoton) {
      Catch();
      return Step::Caught;
    }
  }
  if (d == 2) Delay(10);
  // The long halves are not erased: each step toggles them, so they flicker.
  if (!fromphoton2_) {
    Put(image, upper);
    Put(image, lower);
  }
  return Step::On;
}

// The halves met in phase: one count would occur here.
bool MysteryRun::EndOfPass1() {
  wavetext(17);
  Put(gammap3_, U1(62));
  Put(gammap3_, L1(62));
  if (!WaitFresh("\rQ")) return false;
  Put(gammap3_, U1(62));
  Put(gammap3_, L1(62));
  return true;
}

// The halves arrive out of phase and do not cancel; the upper one is raised
// to show the part that would, and labelled.
bool MysteryRun::EndOfPass2() {
  using namespace makewavu;
  Put(gammap3_, U2(62));
  Put(gammap3_, L2(62));
  wavetext(18);
  if (!WaitFor("Q\r")) return false;
  wavetext(19);
  WaitFor("H");
  Put(gammap3_, U2(62));
  Put(gammap3_, U2r(62));

  const double x0 = speed1 + speed4 * 62 + d;
  Line(R(x0 + 25 * d), R(100 * maxy), R(x0 + 25 * d), R(80 * maxy));
  OutTextXY(R(x0 + 21 * d), R(78 * maxy), "^");
  OutTextXY(R(x0 - 35 * d), R(100 * maxy), "cancels");
  OutTextXY(R(x0 - 35 * d), R(110 * maxy), "  here ");
  OutTextXY(R(x0 - 35 * d), R(120 * maxy), "  only ");

  wavetext(20);
  if (!WaitFor("\rQ")) return false;
  wavetext(21);
  if (!WaitKeys("\rQ")) return false;
  wavetext(22);
  if (!WaitFor("Q", true)) return false;
  if (!LongPhoton()) return false;
  PrepareCounter();
  return true;
}

// The long photon's walk, its halves out of phase with their label, raised.
bool MysteryRun::LongPhoton() {
  using namespace makewavu;
  mainprog::useit = true;
  makephoton2(mainprog::wavelength, images::locphotx, images::locphoty, mainprog::laserlength,
              x1line, yloc1, mainprog::wavephoarray2, mainprog::useit);
  if (CH == 'Q') return false;  // quit at page 36 or 37

  SetColor(14);
  fromphoton2_ = true;
  n_ = 45;
  SetColor(15);
  Put(sixit, U3(45));
  SetColor(14);
  Put(sixit, L2(45));

  SetWriteMode(XORPut);
  const double x0 = speed1 + speed4 * 45 + d;
  const int side = d == 1 ? 15 : 14;
  Line(R(x0 + 29 * d), R(100 * maxy), R(x0 + 29 * d), R(80 * maxy));
  SetColor(14);
  OutTextXY(R(x0 + 25 * d), R(80 * maxy), "^");
  SetColor(side);
  OutTextXY(R(x0 - 35 * d), R(120 * maxy), " out of  ");
  SetColor(14);
  OutTextXY(R(x0 - 35 * d), R(130 * maxy), "  phase    ");
  SetColor(side);
  OutTextXY(R(x0 - 43 * d), R(110 * maxy), "  photon");

  wavetext(225);
  if (!WaitKeys("\rQ")) return false;
  wavetext(226);
  SetColor(15);
  Put(sixit, U3(45));
  Put(sixit, U3r(45));
  WaitFor("H");
  wavetext(23);
  mystery::catchphoton = true;
  return WaitFor("HQ");
}

// Clears right of the wall, draws the plate and the counter (still in XOR
// mode) and saves the counter's image.
void MysteryRun::PrepareCounter() {
  using namespace makewavu;
  const int gap = 10 * (GetMaxX() / 319);
  SetViewPort(x1line + gap, 0, GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  FullScreen();
  const int platex = x1line + R(0.27 * GetMaxX());
  Line(platex, 0, platex, yloc1);

  using mystery::phcntst;
  const int laserlength = mainprog::laserlength, locphoty = images::locphoty;
  phcntst = x1line + 2 * laserlength + gap;
  yc1_ = locphoty + R(20 * maxy);
  yc2_ = locphoty + R(30 * maxy);
  xc2_ = phcntst + laserlength;
  // In the thick style the walk left, the lines would reach a pixel beyond
  // the saved rectangle, and that outline would stay behind when the counter
  // moves; the box is drawn thin so that its image covers all of it.
  SetLineStyle(SolidLn, 0, NormWidth);
  Line(phcntst, yc1_, xc2_, yc1_);
  Line(phcntst, yc2_, xc2_, yc2_);
  Line(phcntst, yc1_, phcntst, yc2_);
  Line(xc2_, yc1_, xc2_, yc2_);
  SetLineStyle(SolidLn, 0, ThickWidth);
  GetImage(phcntst, yc1_, xc2_, yc2_, mystery::pointcount);
  FullScreen();
}

// The counter pushed up in front of the lower half, then the collapse pages.
void MysteryRun::Catch() {
  using namespace makewavu;
  using mystery::phcntst;
  using mystery::pointcount;
  int countx = 0, county = 0;
  PutImage(phcntst, yc1_, pointcount, XORPut);
  PutImage(phcntst + countx, yc1_ + county, pointcount, XORPut);
  const int dy = R(1.67 * maxy), top = -14 * (GetMaxY() / 199);
  do {
    PutImage(phcntst + countx, yc1_ + county, pointcount, XORPut);
    countx -= 7 * d;
    county -= dy;
    PutImage(phcntst + countx, yc1_ + county, pointcount, XORPut);
    Wait(goright, false, [this] { return ch_ == 'H'; });
  } while (county > top);

  wavetext(24);
  if (!WaitFresh("\rQ")) return;
  wavetext(25);
  if (!WaitFresh("HQ")) return;
  // The halves blink until a key is waiting; the key answers the next page.
  do {
    Put(sixit, U1(nn_));
    SetColor(15);
    Put(sixit, L1(nn_));
  } while (!KeyPressed());
  wavetext(26);
  if (!WaitFresh("\rQ")) return;
  wavetext(27);
  WaitFresh("HR");
  wavetext(28);
  WaitFresh("\rR");
  wavetext(251);
  WaitFresh("\r ");

  SetViewPort(mainprog::XDIM1, mainprog::YDIM1, mainprog::xloc1, yloc1, true);
  ClearViewPort();
  FullScreen();
  ClearViewPort();
}

// A key typed ahead ended a pass: only Enter or Space leave.
void MysteryRun::FinalWait() {
  bool godown = false;
  ch_ = ' ';
  Wait(godown, true, [this] { return ch_ == '\r' || ch_ == ' '; });
}

void MysteryRun::Go() {
  using namespace makewavu;
  using mainprog::gunx;
  using mainprog::laserlength;
  using mainprog::speed0;
  using mainprog::wavelength;
  int& locphotx = images::locphotx;
  int& locphoty = images::locphoty;

  fromphoton2_ = false;
  speedA = 80;
  mystery::catchphoton = false;
  interfere = false;

  wavetext(14);
  Drawholes(x1line, yloc1);
  laser(wavelength, locphotx, locphoty, speed0, laserlength, x1line, gunx);
  if (!WaitFor("\rQ")) return;
  FullScreen();
  wavetext(15);
  if (!WaitFor("Q", true)) return;

  // The paths start at the wall (speed1 equals x1line on every screen).
  m_ = 0, n_ = 0, k_ = 1;
  first = true;
  speed1 = locphotx - laserlength / 2 + wavelength + R(20 * maxx);
  speed2 = R(maxx);
  speed3 = R(80.5 * maxy);
  speed4 = 0.85 * maxx;
  firstbigwave = true;
  interfere = false;
  SetWriteMode(CopyPut);
  SetLineStyle(SolidLn, 0, NormWidth);

  for (;;) {
    if (!firstbigwave) {
      interfere = true;
      firstbigwave = true;
    }
    k_ = 1, n_ = 1, m_ = 1;
    SetWriteMode(CopyPut);
    colorit = d == 1 ? 3u : 14u;
    while (n_ < 62) {
      const Step s = OneStep();
      if (s != Step::On) return;
      FullScreen();
      ++n_;
    }
    if (!interfere) {
      if (!EndOfPass1()) return;
    } else if (!EndOfPass2()) {
      return;
    }
    k_ = 1;
    FullScreen();
    interfere = true;
    if (fromphoton2_) {
      first = true;
      firstbigwave = true;
    }
    if (KeyPressed()) {
      FinalWait();
      return;
    }
  }
}

}  // namespace

void Mystery(const ImageBlock& gammap3) {
  MysteryRun run(gammap3);
  run.Go();
}

}  // namespace qm
