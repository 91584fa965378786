// SPDX-License-Identifier: GPL-3.0-or-later
// Mirror demonstration, the module silvermirror (see mirror_demo.h).
#include "beamsplitter/mirror_demo.h"
#include "beamsplitter/ring_pattern.h"

#include "beamsplitter/apparatus_picture.h"
#include "beamsplitter/mirror_pages.h"
#include "beamsplitter/mirror_stage.h"
#include "platform/crt.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "common/texts.h"

namespace qm {

namespace {

using mirror::Point;
using mirror::Scale;
namespace pages = mirror::pages;

// One run of the demonstration: its state, its pictures and its snapshots.
// Everything it owns goes when the run ends, however it ends.
class MirrorDemo : public mirror::Stage {
 public:
  MirrorDemo(Apparatus& apparatus, PageWindows& windows, PhotonPictures& pictures,
             const std::function<void()>& game)
      : Stage(windows),
        apparatus_(apparatus),
        pictures_(pictures),
        game_(game),
        sixit_(pictures.sixit),
        sixit2_(pictures.sixit2) {}

  void Run();
  // Quit after a Q at the menu, else Done.
  Outcome outcome() const { return ch1_ == 'Q' ? Outcome::Quit : Outcome::Done; }

 private:
  // The line-input wait: Enter ends it, whatever was typed before.
  static void LineWait() { ReadLn(); }

  mirror::WavePassage Passage() {
    return mirror::WavePassage(mirror::kDemoPassage, sc_, apparatus_.wavelength, sixit_, sixit2_,
                               pictures_.wavephoarray22, pictures_.wavephoarray2a, counters_);
  }
  Point StartSixit2() const { return {sc_.rx(542), GetMaxY() / 10 + 20}; }
  Point StartSixit() const {
    return {sc_.rx(579) - Round(0.95 * apparatus_.wavelength), GetMaxY() / 10};
  }
  void PutStartPictures();
  void RemoveStartPictures();

  void FirstPass();
  void InstallCell();
  void SecondPass();
  void Closing();
  void wavethru(int& photostop_);
  void Halt52();
  void Photoplate2();
  void DrawTurningPlate(int x, int y) const;
  void RaiseSecondCell();

  Apparatus& apparatus_;
  PhotonPictures& pictures_;
  const std::function<void()>& game_;
  ImageBlock& sixit_;
  ImageBlock& sixit2_;
  mirror::PassageCounters counters_;  // n, k, kold, nold
  int& n_ = counters_.n;
  int oldn3_ = 0;
  bool pockel_ = false, postpockel_ = false;
  int photostop_ = 0;
  ImageBlock pockelpic_, pockelpic2_, pockelpic3_;
};

void MirrorDemo::Run() {
  pockel_ = false;
  postpockel_ = false;
  image(apparatus_, pictures_);
  apparatus_.wavelength = Wavelength();
  sc_ = Scale::Now();
  windows_.fontB = 2;
  SetTextStyle(SmallFont, HorizDir, 7);
  Show(pages::kMenu);
  if (MenuChoice() == 'Q') return;
  Cleartext();
  if (ch1_ == '2') {
    game_();
    return;
  }
  FirstPass();
  InstallCell();
  postpockel_ = true;
  SecondPass();
  Closing();
  ClearDevice();
  windows_.fontB = 0;
}

void MirrorDemo::PutStartPictures() {
  const Point a = StartSixit2(), b = StartSixit();
  PutImage(a.x, a.y, sixit2_, XORPut);
  PutImage(b.x, b.y, sixit_, XORPut);
}

void MirrorDemo::RemoveStartPictures() {
  const Point a = StartSixit2(), b = StartSixit();
  PutImage(b.x, b.y, sixit_, XORPut);
  PutImage(a.x, a.y, sixit2_, XORPut);
}

void MirrorDemo::FirstPass() {
  SetColor(Yellow);
  PutStartPictures();
  Show(pages::kP1);
  Show(pages::kP2);
  SetLineStyle(SolidLn, 0, NormWidth);
  WaitOrQuit(mirror::kEnter);
  RemoveStartPictures();
  photostop_ = 140;
  wavethru(photostop_);
  Cleartext();
  Show(pages::kP3);
  Show(pages::kP4);
  WaitOrQuit(mirror::kSpace);
  Cleartext();
  Show(pages::kP5);
  WaitOrQuit("");
  // The packets at the plate go, and the tilted plate with them (the line
  // is still 3 pixels thick from the passage).
  Passage().PutPlatePackets(n_);
  SetColor(Blue);
  Line(sc_.rx(285), sc_.ry(271), sc_.rx(375), sc_.ry(344));
  SetColor(Yellow);
  Photoplate2();
}

void MirrorDemo::InstallCell() {
  const int xi = sc_.maxxi, yi = sc_.maxyi;
  pockel_ = true;
  SetColor(Yellow);
  mirror::DrawPlate(mirror::PlateAngle(), sc_);
  Rectangle(419 * xi, 285 * yi, 459 * xi, 325 * yi);
  SetTextStyle(SmallFont, HorizDir, 4);
  OutTextXY(411, 332, Said("label: the delayed-choice demonstration", "POCKELS CELL"));
  Rectangle(424 * xi, 200 * yi, 454 * xi, 230 * yi);
  OutTextXY(413, 180, Said("label: the delayed-choice demonstration", "DETECTOR"));
  Cleartext();
}

void MirrorDemo::SecondPass() {
  const int xi = sc_.maxxi, yi = sc_.maxyi;
  SetColor(Yellow);
  PutStartPictures();
  SetLineStyle(SolidLn, 0, NormWidth);
  RemoveStartPictures();
  photostop_ = 140;
  wavethru(photostop_);
  // The upper half stalled in its path; the lower half diverted upwards
  // between the cell and its detector.
  const Point stalled = Passage().PlateSixit2(n_);
  PutImage(stalled.x, stalled.y, sixit2_, XORPut);
  PutImage(sc_.rx(402), sc_.ry(235), sixit2_, XORPut);
  GetImage(270 * xi, 0 * yi, 638 * xi, 185 * yi, pockelpic_);
  GetImage(270 * xi, 186 * yi, 638 * xi, 370 * yi, pockelpic2_);
  Cleartext();
  Show(pages::kP6);
  Show(pages::kP7);
  LineWait();
}

void MirrorDemo::Closing() {
  const int xi = sc_.maxxi, yi = sc_.maxyi;
  // The right part of the screen goes black where it has not changed since
  // the snapshots, and comes back.
  PutImage(270 * xi, 0 * yi, pockelpic_, XORPut);
  PutImage(270 * xi, 186 * yi, pockelpic2_, XORPut);
  Cleartext();
  Show(pages::kP8);
  Show(pages::kP9);
  PutImage(270 * xi, 0 * yi, pockelpic_, XORPut);
  PutImage(270 * xi, 186 * yi, pockelpic2_, XORPut);
  WaitOrQuit(mirror::kSpace);

  // The second Pockels cell in the upper path, its detector to the upper right.
  SetLineStyle(SolidLn, 0, NormWidth);
  Rectangle(319 * xi, 235 * yi, 359 * xi, 275 * yi);
  for (int i = 1; i <= 10; ++i) Line(319 * xi, 235 * yi + 4 * i, 359 * xi, 235 * yi + 4 * i);
  Rectangle(355 * xi, 220 * yi, 375 * xi, 240 * yi);
  Cleartext();
  Show(pages::kP10);
  Show(pages::kP11);
  WaitOrQuit(mirror::kEnter);
  Cleartext();
  Show(pages::kP12);
  Show(pages::kP13);
  WaitOrQuit(mirror::kEnterUp);
  RaiseSecondCell();

  // The diverted packet goes; the lower half shows just before its cell.
  PutImage(sc_.rx(402), sc_.ry(235), sixit2_, XORPut);
  PutImage(Round(464 * sc_.maxx + 40 - 0.893 * oldn3_), sc_.ry(285), sixit_, XORPut);
  Cleartext();
  Show(pages::kP14);
  Show(pages::kP15);
  WaitOrQuit(mirror::kEnterUp);
  Cleartext();
  Show(pages::kP16);
  Show(pages::kP17);
  WaitOrQuit(mirror::kSpaceUp);
}

// Six key presses raise the cell and its detector 3 pixels each; it stays
// 21 pixels above its first place.
void MirrorDemo::RaiseSecondCell() {
  const int x = 318 * sc_.maxxi, y = 219 * sc_.maxyi;
  GetImage(x, y, 375 * sc_.maxxi, 275 * sc_.maxyi, pockelpic3_);
  n_ = 3;
  PutImage(x, y, pockelpic3_, XORPut);
  while (n_ < 20) {
    PutImage(x, y - n_, pockelpic3_, XORPut);
    WaitOrQuit(mirror::kUp);
    PutImage(x, y - n_, pockelpic3_, XORPut);
    n_ += 3;
  }
  PutImage(x, y - 21, pockelpic3_, XORPut);
}

void MirrorDemo::wavethru(int& stop) {
  mirror::WavePassage passage = Passage();
  passage.LeaveMirror([&](int step) {
    if (pockel_ && step == 52) Halt52();
    return true;
  });
  passage.TurnAtMirrors();
  passage.EraseRightTail();
  // With the cell in place the lower packet stops as it reaches the cell.
  passage.ToPlate(
      [&](int step) {
        return step > stop || (pockel_ && Round(487 * sc_.maxx - 0.9 * step) <= 450);
      },
      !pockel_);
  if (pockel_) oldn3_ = n_;
}

// The wave halted just after it left the mirror: the cell is switched on
// and fills with sound waves.
void MirrorDemo::Halt52() {
  Cleartext();
  SetTextStyle(SmallFont, HorizDir, 7);
  Show(pages::kP18);
  WaitOrQuit(mirror::kSpace);
  SetColor(Yellow);
  SetLineStyle(SolidLn, 0, NormWidth);
  for (int i = 1; i <= 10; ++i)
    Line(419 * sc_.maxxi, 285 * sc_.maxyi + 4 * i, 459 * sc_.maxxi, 285 * sc_.maxyi + 4 * i);
}

// The plate turning to face the viewer: a four-line outline whose far edge
// moves right while its near edge grows.
void MirrorDemo::DrawTurningPlate(int x, int y) const {
  const int platex = sc_.rx(330), plate2x = platex;
  const int platehiy = sc_.ry(267.5), plateloy = sc_.ry(347.5);
  const int plate2hiy = platehiy + Round(my() * 10);
  const int plate2loy = plateloy - Round(my() * 10);
  const int far = platex + 1 + 2 * screen::d * x;
  Line(far, platehiy, far, plateloy);
  Line(plate2x, plate2hiy - y, plate2x, plate2loy + y);
  Line(plate2x, plate2hiy - y, far, platehiy);
  Line(plate2x, plate2loy + y, far, plateloy);
}

void MirrorDemo::Photoplate2() {
  const int platex = sc_.rx(330);
  const int platehiy = sc_.ry(267.5), plateloy = sc_.ry(347.5);
  const int plate2loy = plateloy - Round(my() * 10);
  int x = 0, y = 0;
  double xx = mirror::PlateAngle();

  // Tipping the plate upright: 89 frames whatever is typed meanwhile.
  SetColor(Blue);
  SetLineStyle(SolidLn, 0, NormWidth);
  do {
    mirror::DrawPlate(xx, sc_);
    xx += 0.01;
    SetColor(Yellow);
    mirror::DrawPlate(xx, sc_);
    SetColor(Blue);
    Delay(50);
  } while (xx < 1.570796327);
  SetColor(Yellow);
  mirror::DrawPlate(xx, sc_);
  Cleartext();
  Show(pages::kP19);
  WaitOrQuit(mirror::kEnter);
  Cleartext();
  Show(pages::kP20);

  // Turning it to face the viewer, until it is square or a key is waiting
  // (the key answers the wait after the rings).
  SetColor(Blue);
  mirror::DrawPlate(xx, sc_);
  SetColor(Yellow);
  DrawTurningPlate(x, y);
  do {
    SetColor(Blue);
    DrawTurningPlate(x, y);
    ++x;
    ++y;
    SetColor(Yellow);
    DrawTurningPlate(x, y);
    Delay(50);
  } while (plate2loy + y < plateloy && !KeyPressed());

  const int cx = (2 * platex + 2 * screen::d * x + 1) / 2, cy = (plateloy + platehiy) / 2;
  const int radii[] = {sc_.rx(kRingSpacing), sc_.rx(2 * kRingSpacing), sc_.rx(3 * kRingSpacing),
                       sc_.rx(4 * kRingSpacing)};
  SetLineStyle(SolidLn, 0, ThickWidth);
  for (int r : radii) Circle(cx, cy, r);
  WaitOrQuit("");

  Cleartext();
  SetTextStyle(static_cast<int>(windows_.fontB), HorizDir, 7);
  Show(pages::kP21);
  Show(pages::kP22);
  SetColor(Blue);
  DrawTurningPlate(x, y);
  SetLineStyle(SolidLn, 0, ThickWidth);
  for (int r : radii) Circle(cx, cy, r);
  LineWait();
  SetLineStyle(SolidLn, 0, NormWidth);
  SetColor(Yellow);
}

}  // namespace

void ShowNotice(PageWindows& windows, std::span<const std::string_view> lines) {
  STRARRAYTYPE page;
  ClearPage(page);
  int m = 1;
  for (std::string_view line : TranslatedPage(lines).value_or(lines)) page[m++] = line;
  SetTextStyle(SmallFont, HorizDir, 7);
  SetColor(White);
  windows.demo.XDIM1 = 0;
  windows.demo.YDIM1 = Round(my480() * 20);
  windows.wind = false;
  windows.final = true;
  screenwrap(page, windows.demo, windows);
}

void NeedsVga(PageWindows& windows) {
  ShowNotice(windows, pages::kNeedsVga);
  DeclareKeys("", kKeyEnter);
  if (ReadKey() == 0) ReadKey();  // an extended key is read whole
  DeclareWaitKeys(WaitKeys{});
}

Outcome halfsilver(Apparatus& apparatus, PageWindows& windows, PhotonPictures& pictures,
                   const std::function<void()>& game) {
  if (!Scale::Now().usable()) {
    NeedsVga(windows);
    return Outcome::Done;
  }
  // The photon pictures are rebuilt for every run and go with it.
  struct Release {
    ImageBlock& a;
    ImageBlock& b;
    ~Release() {
      a = ImageBlock{};
      b = ImageBlock{};
    }
  } release{pictures.sixit, pictures.sixit2};
  MirrorDemo demo(apparatus, windows, pictures, game);
  // A quit returns at once: the picture stays as it is and fontB at 2.
  if (mirror::Stage::RunToQuit([&demo] { demo.Run(); }) == Outcome::Quit) return Outcome::Quit;
  return demo.outcome();
}

}  // namespace qm
