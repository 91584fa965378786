// SPDX-License-Identifier: GPL-3.0-or-later
// Photon fight, the module packmany (see photon_fight.h).
#include "game/photon_fight.h"

#include <string>

#include "beamsplitter/mirror_stage.h"
#include "game/fight_pages.h"
#include "platform/crt.h"
#include "common/screen.h"
#include "common/page_keys.h"
#include "common/texts.h"

namespace qm {

namespace {

using mirror::Point;
using mirror::Scale;
namespace pages = game::pages;

// The difficult fight's passage: the game's passage, except that in the race
// the lower half travels at 0.911 pixels a step.
constexpr mirror::PassageShape kRacePassage = [] {
  mirror::PassageShape s = mirror::kGamePassage;
  s.plate_x_step = 0.911;
  return s;
}();

// The detectors, in pixels of the 640 x 480 reference screen. The user's is a
// 40 x 25 box whose top starts at row 253 and rises 9 rows a push; the
// computer's is a box at rows 290 to 320 whose edges, at columns 369 and 400
// at the start, move by the offset of its creep.
constexpr int kUserLeft = 320, kUserRight = 360, kUserHeight = 25, kUserHome = 253, kPush = 9;
constexpr int kProgramLeft = 369, kProgramRight = 400, kProgramTop = 290, kProgramBottom = 320;
// Cleared around the computer's detector: from 9 columns left of it.
constexpr int kProgramClearLeft = 360;
// The race ends once the lower half's left edge has passed this column (plus
// the computer's offset): 11 pixels into its detector.
constexpr int kRaceEnd = 390;

// The race has no delay of its own: each of its frames (about 30 in a heat)
// holds the two packets on the screen this long, so that the user can see
// which half gets there first.
constexpr unsigned kRaceFrameMs = 70;

// Q at a wait of the simple fight returns from the game.
class PhotonFight : public mirror::Stage {
 public:
  PhotonFight(PageWindows& windows, const PhotonPictures& pictures)
      : Stage(windows), pictures_(pictures), sixit_(pictures.sixit), sixit2_(pictures.sixit2) {}

  void Run();

 private:
  // ---- the detectors and the score places ----
  // Clears a rectangle given in screen pixels, leaving its viewport set.
  static void ClearArea(int x1, int y1, int x2, int y2) {
    SetViewPort(x1, y1, x2, y2, true);
    ClearViewPort();
  }
  void ReferenceViewPort() const {
    SetViewPort(0, 0, kWideRasterMaxX * sc_.maxxi, kWideRasterMaxY * sc_.maxyi, true);
  }
  // The user's detector with its top at `top` (reference rows).
  void UserDetector(int top) {
    usertop_ = top;
    Rectangle(kUserLeft * sc_.maxxi, top * sc_.maxyi, kUserRight * sc_.maxxi,
              (top + kUserHeight) * sc_.maxyi);
  }
  // The top row of the user's detector after the pushes made so far.
  int UserTop() const { return kUserHome - (yourpos_ + kPush); }
  // The computer's detector at horizontal offset o.
  void ProgramDetector(int o) const {
    Rectangle(sc_.maxxi * (kProgramLeft + o), kProgramTop * sc_.maxyi, sc_.maxxi * (kProgramRight + o),
              kProgramBottom * sc_.maxyi);
  }
  void ClearProgramDetector(int e) const {
    ClearArea(sc_.maxxi * (kProgramClearLeft + e), kProgramTop * sc_.maxyi, sc_.maxxi * (kProgramRight + e),
              kProgramBottom * sc_.maxyi);
  }
  // The 40 x 40 area whose top row is `top`: covers the user's detector
  // there and a push and more below it.
  void ClearUserArea(int top) const {
    ClearArea(kUserLeft * sc_.maxxi, top * sc_.maxyi, kUserRight * sc_.maxxi, (top + 39) * sc_.maxyi);
  }
  void MoveProgramDetector(int e, int o) const {
    ClearProgramDetector(e);
    ReferenceViewPort();
    SetLineStyle(SolidLn, 0, NormWidth);
    ProgramDetector(o);
  }
  // From wherever the last advance left it to its place for `yourpos`.
  void MoveUserDetector() {
    ClearUserArea(kUserHome - yourpos_);
    ReferenceViewPort();
    SetLineStyle(SolidLn, 0, NormWidth);
    UserDetector(UserTop());
  }
  void ClearScores() const {
    ClearArea(450 * sc_.maxxi, 215 * sc_.maxyi, 460 * sc_.maxxi, 255 * sc_.maxyi);
    ClearArea(450 * sc_.maxxi, 330 * sc_.maxyi, 460 * sc_.maxxi, 350 * sc_.maxyi);
  }
  void WriteScores(int yours, int program) const {
    OutTextXY(450 * sc_.maxxi, 235 * sc_.maxyi, std::to_string(yours));
    OutTextXY(450 * sc_.maxxi, 330 * sc_.maxyi, std::to_string(program));
  }
  void DrawStartDetectors();

  // ---- the wave passage ----
  mirror::WavePassage Passage(const mirror::PassageShape& shape, mirror::PassageCounters& c) {
    return mirror::WavePassage(shape, sc_, wavelength_, sixit_, sixit2_, pictures_.wavephoarray22,
                               pictures_.wavephoarray2a, c);
  }
  void wavethru(int& stop);
  // One passage with the stop bound 100 - yourpos, after which the user's
  // detector counts 9 pixels further on.
  void OneRun();
  void RemoveAt(const ImageBlock& picture, Point p) const { PutImage(p.x, p.y, picture, XORPut); }
  Point UpperPacket() { return Passage(mirror::kGamePassage, counters_).PlateSixit2(counters_.n); }
  Point LowerPacket() { return Passage(mirror::kGamePassage, counters_).PlateSixit(counters_.n); }
  // The two halves in the race at step n; the lower half's x is the race's.
  Point RaceUpper(int n) { return Passage(kRacePassage, heat_).PlateSixit2(n); }
  Point RaceLower(int n) { return Passage(kRacePassage, heat_).PlateSixit(n); }

  void SimpleFight();

  // ---- the difficult fight ----
  static int Offset(int promov_) { return Round(4 * promov_ / 3.1); }
  void hardfight(int& promov_);
  void wavethru2(int& promov_);
  void UserCatches();
  void ProgramCatches();

  const PhotonPictures& pictures_;
  const ImageBlock& sixit_;
  const ImageBlock& sixit2_;
  int wavelength_ = 0;
  int yourpos_ = 0, promov_ = 0;
  bool prowin_ = false, beforyouwin_ = false;
  int timesthru_ = 0, photostop_ = 0;
  int usertop_ = kUserHome;  // where the user's detector was drawn last
  mirror::PassageCounters counters_;  // n, k, kold, nold of the game's passage

  // The difficult fight's own counters.
  mirror::PassageCounters heat_;  // n (phases 1 and 2), k, kold, nold
  int n2_ = 1;                    // the race's step
};

void PhotonFight::DrawStartDetectors() {
  SetTextStyle(SmallFont, HorizDir, 4);
  SetLineStyle(SolidLn, 0, NormWidth);
  UserDetector(kUserHome);
  OutTextXY(370 * sc_.maxxi, 255 * sc_.maxyi, Said("label: the fight for the photon", "YOUR DETECTOR"));
  ProgramDetector(0);
  OutTextXY(380 * sc_.maxxi, 330 * sc_.maxyi, Said("label: the fight for the photon", "PROGRAM "));
  OutTextXY(380 * sc_.maxxi, 350 * sc_.maxyi, Said("label: the fight for the photon", "DETECTOR "));
}

void PhotonFight::Run() {
  for (;;) {
    CH_ = ' ';
    sc_ = Scale::Now();
    wavelength_ = Wavelength();
    promov_ = 0;
    prowin_ = false;
    DrawStartDetectors();
    yourpos_ = 0;
    SetTextStyle(SmallFont, HorizDir, 7);
    Show(pages::kMenu);
    if (MenuChoice() == 'Q') return;
    if (ch1_ == '2') {
      hardfight(promov_);
    } else {
      SimpleFight();
    }
  }
}

void PhotonFight::wavethru(int& stop) {
  mirror::WavePassage passage = Passage(mirror::kGamePassage, counters_);
  passage.LeaveMirror();
  passage.TurnAtMirrors();
  passage.EraseRightTail();
  passage.ToPlate([&](int step) { return step > stop; }, true);
}

void PhotonFight::OneRun() {
  photostop_ = 100 - yourpos_;
  wavethru(photostop_);
  yourpos_ += kPush;
}

// Five scripted cycles: the computer and the user take turns to catch the
// photon while both detectors move towards the source.
void PhotonFight::SimpleFight() {
  Cleartext();
  SetTextStyle(SmallFont, HorizDir, 7);
  Show(pages::kP23);
  beforyouwin_ = true;
  SetWriteMode(CopyPut);
  OneRun();  // both packets reach their detectors
  timesthru_ = 0;
  bool ended = false;
  do {
    ++timesthru_;
    if (prowin_) {
      const int e = timesthru_ == 5 ? Round(3.5 * (yourpos_ - 18) / 3.1)
                                   : Round(4 * (yourpos_ - 18) / 3.1);
      const int o = timesthru_ >= 4 ? Round(3.5 * yourpos_ / 3.1) : Round(4 * yourpos_ / 3.1);
      MoveProgramDetector(e, o);
      OneRun();
      Cleartext();
      Show(pages::kP24);
      WaitOrQuit(mirror::kUp);
      Delay(1000);
      RemoveAt(sixit2_, UpperPacket());
      Delay(1000);
      RemoveAt(sixit_, LowerPacket());
      prowin_ = false;
    }
    if (!prowin_) {
      if (beforyouwin_) {
        // The first page says the wave has reached both detectors: its
        // halves stay there until the reader goes on.
        WaitOrQuit(mirror::kUp);
        RemoveAt(sixit_, LowerPacket());
        RemoveAt(sixit2_, UpperPacket());
      } else {
        MoveUserDetector();
        OneRun();
        Cleartext();
        Show(pages::kP25);
        SetLineStyle(SolidLn, 0, NormWidth);
        WaitOrQuit(mirror::kEnter);
        Delay(1000);
        RemoveAt(sixit_, LowerPacket());
        Delay(1000);
        RemoveAt(sixit2_, UpperPacket());
        prowin_ = true;
        if (timesthru_ == 5) ended = true;
      }
      beforyouwin_ = false;
    }
  } while (!ended && yourpos_ < 90);

  ClearUserArea(kUserHome - yourpos_);
  ClearProgramDetector(Round(4 * (yourpos_ - 18) / 3.1));
  Cleartext();
  SetTextStyle(SmallFont, HorizDir, 7);
  SetLineStyle(SolidLn, 0, NormWidth);
}

// Five heats in which the user's detector races the computer's; the scores
// after each, then a new game or the way back to the game menu.
void PhotonFight::hardfight(int& promov_) {
  int yourscore = 0, proscore = 0;
  CH_ = ' ';
  promov_ = 0;
  Cleartext();
  n2_ = 1;
  wavelength_ = Wavelength();
  SetTextStyle(SmallFont, HorizDir, 7);
  beforyouwin_ = true;
  SetWriteMode(CopyPut);
  Show(pages::kP26);
  Show(pages::kP27);
  SetLineStyle(SolidLn, 0, NormWidth);
  if (Wait(mirror::kSpace) != 'Q') {
    for (;;) {
      Cleartext();
      Show(pages::kP28);
      if (beforyouwin_) {
        // The start of a game: the heat page is written once more before
        // the first heat.
        SetLineStyle(SolidLn, 0, NormWidth);
        ProgramDetector(Offset(promov_));
        UserDetector(kUserHome - yourpos_);
      } else {
        wavethru2(promov_);
        if (CH_ == 'Q') break;

        // The heat goes to the user when the lower half's left edge is still
        // at least at 399 + o: it has not entered the computer's detector.
        const int px = RaceLower(n2_).x;
        const bool yours = sc_.maxxi * (kProgramRight + Offset(promov_) - px) <= 1;
        if (yours) {
          ++yourscore;
          prowin_ = false;
        } else {
          ++proscore;
          prowin_ = true;
        }
        ClearScores();
        FullScreen();
        WriteScores(yourscore, proscore);
        Cleartext();
        Show(yours ? pages::kHeatYours : pages::kHeatComputers);
        DeclareKeys("", kKeyEnter);
        ReadKey();  // one key, whatever it is: an arrow leaves its scan code behind
        DeclareWaitKeys(WaitKeys{});
        if (yours) {
          UserCatches();
        } else {
          ProgramCatches();
        }
      }
      beforyouwin_ = false;
      if (Round(4 * (promov_ / 5) / 3.1) + 400 < 413) continue;

      // Game over (after ten steps of the computer's detector per heat, five
      // heats): Enter or the right arrow starts a new game, R does not.
      Cleartext();
      Show(pages::kP29);
      goright_ = false;
      KeyWait(CH_, goright_, true, [this] { return goright_ || CH_ == 'Q' || CH_ == '\r'; });
      if (CH_ == 'Q') break;
      ClearProgramDetector(Offset(promov_));
      ClearUserArea(kUserHome - kPush - yourpos_);
      ClearScores();
      FullScreen();
      WriteScores(0, 0);
      yourpos_ = 0;
      promov_ = 0;
      proscore = 0;
      yourscore = 0;
      Cleartext();
      n2_ = 1;
      SetTextStyle(SmallFont, HorizDir, 7);
      beforyouwin_ = true;
      SetLineStyle(SolidLn, 0, NormWidth);
    }
  }

  CH_ = ' ';
  Cleartext();
  ClearProgramDetector(Offset(promov_));
  ClearUserArea(kUserHome - kPush - yourpos_);
  ClearScores();
  FullScreen();
}

// One heat: while the packets leave the mirror the computer's detector
// creeps on and the user's Up keys push the user's detector; after the turn
// at the mirrors the two halves race to the detectors.
void PhotonFight::wavethru2(int& promov_) {
  const int xi = sc_.maxxi, yi = sc_.maxyi;
  mirror::WavePassage passage = Passage(kRacePassage, heat_);

  int promov2 = 0;
  // The heat's keys, which the poll below takes one a frame.
  WaitKeys heat;
  for (int k : {kKeyUp, int{'H'}, int{'Q'}}) heat.accept(k);
  heat.set_go_on(kKeyUp);
  DeclareWaitKeys(heat);
  const bool whole = passage.LeaveMirror([&](int) {
    SetFillStyle(SolidFill, Blue);
    if (++promov2 % 5 == 0) {
      ClearProgramDetector(Offset(promov_));
      ReferenceViewPort();
      ++promov_;
      SetLineStyle(SolidLn, 0, NormWidth);
      ProgramDetector(Offset(promov_));
    }
    if (KeyPressed()) {  // one key a frame
      goright_ = false;
      CH_ = KeyStep(goright_);
      if (CH_ == 'Q') return false;
      if (CH_ == 'H' && yourpos_ <= 90) yourpos_ += kPush;
      MoveUserDetector();
    }
    Delay(20);
    return true;
  });
  DeclareWaitKeys(WaitKeys{});
  if (!whole) return;

  // The bars that erase the left wave cross the user's detector once it is
  // high enough: it is drawn again in each frame.
  passage.TurnAtMirrors([&] {
    if (yourpos_ >= 36) {
      Bar(kUserLeft * xi, UserTop() * yi, kUserRight * xi, (UserTop() + kUserHeight) * yi);
      SetColor(Yellow);
      UserDetector(UserTop());
    }
  });
  if (yourpos_ >= 45) {
    SetColor(Blue);
    SetLineStyle(SolidLn, 0, NormWidth);
    for (int i = 0; i < kUserHeight; ++i) {
      const int y = (UserTop() + i) * yi;
      Line((kUserLeft - 5) * xi, y, (kUserRight + 5) * xi, y);
    }
    SetColor(Yellow);
    UserDetector(UserTop());
  }
  if (promov_ >= 40) {
    const int o = Offset(promov_);
    Bar(xi * (kProgramLeft + o), kProgramTop * yi, xi * (kProgramRight + o), kProgramBottom * yi);
    SetColor(Yellow);
    ProgramDetector(o);
  }

  // The race, until the upper half reaches the user's detector or the lower
  // half is 11 pixels into the computer's.
  passage.EraseRightTail();
  const int o = Offset(promov_);
  const auto over = [&] {
    return UserTop() - Round(0.9 * n2_ + 160.9) <= 1 || xi * (kRaceEnd + o - RaceLower(n2_).x) >= 1;
  };
  n2_ = 1;
  do {
    passage.PutPlatePackets(n2_);
    Delay(kRaceFrameMs);
    passage.PutPlatePackets(n2_);
    n2_ += 3;
  } while (!over());
  passage.PutPlatePackets(n2_);
}

// Blue lines sweep the computer's packet away under a falling tone; the
// user's packet drops into the user's detector.
void PhotonFight::UserCatches() {
  Delay(500);
  SetColor(Blue);
  for (int int1 = 0; int1 <= 94; ++int1) {
    const int x = RaceLower(n2_ + int1).x;
    if (int1 < 80) Line(x + 75, sc_.ry(kProgramTop), x + 75, sc_.ry(kProgramBottom));
    Line(x + 85, sc_.ry(300), x + 85, sc_.ry(310));
    Sound(static_cast<unsigned>(1000 - 5 * (int1 + 1)));
    Delay(10);
  }
  NoSound();
  SetColor(Yellow);
  SetLineStyle(SolidLn, 0, NormWidth);
  ProgramDetector(Offset(promov_));  // the sweep's last lines may reach its right edge
  Delay(500);
  const auto [x, y] = RaceUpper(n2_);
  for (int j = 0; j <= 4; ++j) {
    PutImage(x, y + j, sixit2_, XORPut);
    Delay(1);
    PutImage(x, y + j + 1, sixit2_, XORPut);
    Sound(600);
    Delay(10);
    NoSound();
  }
  PutImage(x, y + 5, sixit2_, XORPut);
}

// Blue lines sweep the user's packet away from above under a falling tone;
// the computer's packet slides into the computer's detector.
void PhotonFight::ProgramCatches() {
  Delay(500);
  SetColor(Blue);
  for (int int1 = 0; int1 <= 109; ++int1) {
    Sound(static_cast<unsigned>(1000 - 5 * int1));
    const int y = RaceUpper(n2_ + int1).y - 20;
    Line(sc_.rx(kUserLeft - 10), y, sc_.rx(kUserRight), y);
  }
  NoSound();
  SetColor(Yellow);
  SetLineStyle(SolidLn, 0, NormWidth);
  UserDetector(usertop_);  // after a close race the sweep crosses its top edge
  Delay(500);
  const auto [px, y] = RaceLower(n2_);
  for (int j = 0; j <= 5; ++j) {
    PutImage(px - j, y, sixit_, XORPut);
    Delay(1);
    PutImage(px - j - 1, y, sixit_, XORPut);
    Sound(600);
    Delay(10);
    NoSound();
  }
  PutImage(px - 6, y, sixit_, XORPut);
}

}  // namespace

Outcome Packman(PageWindows& windows, const PhotonPictures& pictures) {
  PhotonFight game(windows, pictures);
  // After a quit the picture stays as it is.
  return mirror::Stage::RunToQuit([&game] { game.Run(); });
}

}  // namespace qm
