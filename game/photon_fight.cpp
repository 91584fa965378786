// Photon fight, the module packmany (see photon_fight.h).
#include "game/photon_fight.h"

#include <string>

#include "beamsplitter/mirror_stage.h"
#include "game/fight_pages.h"
#include "platform/crt.h"
#include "common/screen.h"
#include "common/page_keys.h"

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

// The race has no delay of its own: each of its frames (about 30 in a heat)
// holds the two packets on the screen this long, so that the user can see
// which half gets there first.
constexpr unsigned kRaceFrameMs = 70;

// Q at a wait of the simple fight: the game returns.
struct Quit {};

class PhotonFight {
 public:
  PhotonFight(PageWindows& windows, const PhotonPictures& pictures)
      : windows_(windows), pictures_(pictures), sixit_(pictures.sixit), sixit2_(pictures.sixit2) {}

  void Run();

 private:
  void Show(const mirror::Page& page) { mirror::ShowPage(windows_, S, page, sc); }
  void Cleartext() { mirror::Cleartext(sc); }
  char Wait(std::string_view extra) {
    CH = mirror::ContinueWait(goright, extra);
    return CH;
  }
  void WaitOrQuit(std::string_view extra) {
    if (Wait(extra) == 'Q') throw Quit{};
  }

  // ---- the detectors and the score places ----
  // Clears a rectangle given in screen pixels, leaving its viewport set.
  static void ClearArea(int x1, int y1, int x2, int y2) {
    SetViewPort(x1, y1, x2, y2, true);
    ClearViewPort();
  }
  void ReferenceViewPort() const { SetViewPort(0, 0, 639 * sc.maxxi, 479 * sc.maxyi, true); }
  // The user's detector with its top at `top` (reference rows).
  void UserDetector(int top) {
    usertop = top;
    Rectangle(320 * sc.maxxi, top * sc.maxyi, 360 * sc.maxxi, (top + 25) * sc.maxyi);
  }
  // The computer's detector at horizontal offset o.
  void ProgramDetector(int o) const {
    Rectangle(sc.maxxi * (369 + o), 290 * sc.maxyi, sc.maxxi * (400 + o), 320 * sc.maxyi);
  }
  void ClearProgramDetector(int e) const {
    ClearArea(sc.maxxi * (360 + e), 290 * sc.maxyi, sc.maxxi * (400 + e), 320 * sc.maxyi);
  }
  // The 40 x 40 area whose top row is `top`: covers the user's detector
  // there and 9 rows below it.
  void ClearUserArea(int top) const {
    ClearArea(320 * sc.maxxi, top * sc.maxyi, 360 * sc.maxxi, (top + 39) * sc.maxyi);
  }
  void MoveProgramDetector(int e, int o) const {
    ClearProgramDetector(e);
    ReferenceViewPort();
    SetLineStyle(SolidLn, 0, NormWidth);
    ProgramDetector(o);
  }
  // From wherever the last advance left it to its place for `yourpos`.
  void MoveUserDetector() {
    ClearUserArea(253 - yourpos);
    ReferenceViewPort();
    SetLineStyle(SolidLn, 0, NormWidth);
    UserDetector(253 - (yourpos + 9));
  }
  void ClearScores() const {
    ClearArea(450 * sc.maxxi, 215 * sc.maxyi, 460 * sc.maxxi, 255 * sc.maxyi);
    ClearArea(450 * sc.maxxi, 330 * sc.maxyi, 460 * sc.maxxi, 350 * sc.maxyi);
  }
  void WriteScores(int yours, int program) const {
    OutTextXY(450 * sc.maxxi, 235 * sc.maxyi, std::to_string(yours));
    OutTextXY(450 * sc.maxxi, 330 * sc.maxyi, std::to_string(program));
  }
  void DrawStartDetectors();

  // ---- the wave passage ----
  mirror::WavePassage Passage(const mirror::PassageShape& shape, mirror::PassageCounters& c) {
    return mirror::WavePassage(shape, sc, wavelength, sixit_, sixit2_, pictures_.wavephoarray22,
                               pictures_.wavephoarray2a, c);
  }
  void wavethru(int& stop);
  // One passage with the stop bound 100 - yourpos, after which the user's
  // detector counts 9 pixels further on.
  void OneRun();
  void RemoveAt(const ImageBlock& picture, Point p) const { PutImage(p.x, p.y, picture, XORPut); }
  Point UpperPacket() { return Passage(mirror::kGamePassage, counters).PlateSixit2(counters.n); }
  Point LowerPacket() { return Passage(mirror::kGamePassage, counters).PlateSixit(counters.n); }

  void SimpleFight();

  // ---- the difficult fight ----
  static int Offset(int promov) { return Round(4 * promov / 3.1); }
  void hardfight(int& promov);
  void wavethru2(int& promov);
  void UserCatches();
  void ProgramCatches();

  PageWindows& windows_;
  const PhotonPictures& pictures_;
  const ImageBlock& sixit_;
  const ImageBlock& sixit2_;
  Scale sc;
  STRARRAYTYPE S;
  char CH = ' ', ch1 = ' ';
  bool goright = false;
  int wavelength = 0;
  int yourpos = 0, promov = 0;
  bool prowin = false, beforyouwin = false;
  int timesthru = 0, photostop = 0;
  int usertop = 253;  // where the user's detector was drawn last
  mirror::PassageCounters counters;  // n, k, kold, nold of the game's passage

  // The difficult fight's own counters.
  mirror::PassageCounters heat;  // n (phases 1 and 2), k, kold, nold
  int n2 = 1;                    // the race's step
};

void PhotonFight::DrawStartDetectors() {
  SetTextStyle(SmallFont, HorizDir, 4);
  SetLineStyle(SolidLn, 0, NormWidth);
  UserDetector(253);
  OutTextXY(370 * sc.maxxi, 255 * sc.maxyi, "YOUR DETECTOR");
  ProgramDetector(0);
  OutTextXY(380 * sc.maxxi, 330 * sc.maxyi, "PROGRAM ");
  OutTextXY(380 * sc.maxxi, 350 * sc.maxyi, "DETECTOR ");
}

void PhotonFight::Run() {
  for (;;) {
    CH = ' ';
    sc = Scale::Now();
    wavelength = Wavelength();
    promov = 0;
    prowin = false;
    DrawStartDetectors();
    yourpos = 0;
    SetTextStyle(SmallFont, HorizDir, 7);
    Show(pages::kMenu);
    do {
      ch1 = UpCase(ReadKey());
    } while (ch1 != '1' && ch1 != '2' && ch1 != 'Q');
    if (ch1 == 'Q') return;
    if (ch1 == '2') {
      hardfight(promov);
    } else {
      SimpleFight();
    }
  }
}

void PhotonFight::wavethru(int& stop) {
  mirror::WavePassage passage = Passage(mirror::kGamePassage, counters);
  passage.LeaveMirror();
  passage.TurnAtMirrors();
  passage.EraseRightTail();
  passage.ToPlate([&](int step) { return step > stop; }, true);
}

void PhotonFight::OneRun() {
  photostop = 100 - yourpos;
  wavethru(photostop);
  yourpos += 9;
}

// Five scripted cycles: the computer and the user take turns to catch the
// photon while both detectors move towards the source.
void PhotonFight::SimpleFight() {
  Cleartext();
  SetTextStyle(SmallFont, HorizDir, 7);
  Show(pages::kP23);
  beforyouwin = true;
  SetWriteMode(CopyPut);
  OneRun();  // both packets reach their detectors
  timesthru = 0;
  bool ended = false;
  do {
    ++timesthru;
    if (prowin) {
      const int e = timesthru == 5 ? Round(3.5 * (yourpos - 18) / 3.1)
                                   : Round(4 * (yourpos - 18) / 3.1);
      const int o = timesthru >= 4 ? Round(3.5 * yourpos / 3.1) : Round(4 * yourpos / 3.1);
      MoveProgramDetector(e, o);
      OneRun();
      Cleartext();
      Show(pages::kP24);
      WaitOrQuit(mirror::kUp);
      Delay(1000);
      RemoveAt(sixit2_, UpperPacket());
      Delay(1000);
      RemoveAt(sixit_, LowerPacket());
      prowin = false;
    }
    if (!prowin) {
      if (beforyouwin) {
        RemoveAt(sixit_, LowerPacket());
        RemoveAt(sixit2_, UpperPacket());
        WaitOrQuit(mirror::kUp);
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
        prowin = true;
        if (timesthru == 5) ended = true;
      }
      beforyouwin = false;
    }
  } while (!ended && yourpos < 90);

  ClearUserArea(253 - yourpos);
  ClearProgramDetector(Round(4 * (yourpos - 18) / 3.1));
  Cleartext();
  SetTextStyle(SmallFont, HorizDir, 7);
  SetLineStyle(SolidLn, 0, NormWidth);
}

// Five heats in which the user's detector races the computer's; the scores
// after each, then a new game or the way back to the game menu.
void PhotonFight::hardfight(int& promov) {
  int yourscore = 0, proscore = 0;
  CH = ' ';
  promov = 0;
  Cleartext();
  n2 = 1;
  wavelength = Wavelength();
  SetTextStyle(SmallFont, HorizDir, 7);
  beforyouwin = true;
  SetWriteMode(CopyPut);
  Show(pages::kP26);
  Show(pages::kP27);
  SetLineStyle(SolidLn, 0, NormWidth);
  if (Wait(mirror::kSpace) != 'Q') {
    for (;;) {
      Cleartext();
      Show(pages::kP28);
      if (beforyouwin) {
        // The start of a game: the heat page is written once more before
        // the first heat.
        SetLineStyle(SolidLn, 0, NormWidth);
        ProgramDetector(Offset(promov));
        UserDetector(253 - yourpos);
      } else {
        wavethru2(promov);
        if (CH == 'Q') break;

        // The heat goes to the user when the lower half's left edge is still
        // at least at 399 + o: it has not entered the computer's detector.
        const int px = Round(480 * sc.maxx - 0.911 * n2);
        const bool yours = sc.maxxi * (400 + Offset(promov) - px) <= 1;
        if (yours) {
          ++yourscore;
          prowin = false;
        } else {
          ++proscore;
          prowin = true;
        }
        ClearScores();
        SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
        WriteScores(yourscore, proscore);
        ReadKey();  // one key, whatever it is: an arrow leaves its scan code behind
        if (yours) {
          UserCatches();
        } else {
          ProgramCatches();
        }
      }
      beforyouwin = false;
      if (Round(4 * (promov / 5) / 3.1) + 400 < 413) continue;

      // Game over (after ten steps of the computer's detector per heat, five
      // heats): Enter or the right arrow starts a new game, R does not.
      Cleartext();
      Show(pages::kP29);
      goright = false;
      do {
        CH = KeyStep(goright);
      } while (!goright && CH != 'Q' && CH != '\r');
      if (CH == 'Q') break;
      ClearProgramDetector(Offset(promov));
      ClearUserArea(244 - yourpos);
      ClearScores();
      SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
      WriteScores(0, 0);
      yourpos = 0;
      promov = 0;
      proscore = 0;
      yourscore = 0;
      Cleartext();
      n2 = 1;
      SetTextStyle(SmallFont, HorizDir, 7);
      beforyouwin = true;
      SetLineStyle(SolidLn, 0, NormWidth);
    }
  }

  CH = ' ';
  Cleartext();
  ClearProgramDetector(Offset(promov));
  ClearUserArea(244 - yourpos);
  ClearScores();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
}

// One heat: while the packets leave the mirror the computer's detector
// creeps on and the user's Up keys push the user's detector; after the turn
// at the mirrors the two halves race to the detectors.
void PhotonFight::wavethru2(int& promov) {
  const int xi = sc.maxxi, yi = sc.maxyi;
  mirror::WavePassage passage = Passage(kRacePassage, heat);

  int promov2 = 0;
  const bool whole = passage.LeaveMirror([&](int) {
    SetFillStyle(SolidFill, 1);
    if (++promov2 % 5 == 0) {
      ClearProgramDetector(Offset(promov));
      ReferenceViewPort();
      ++promov;
      SetLineStyle(SolidLn, 0, NormWidth);
      ProgramDetector(Offset(promov));
    }
    if (KeyPressed()) {  // one key a frame
      goright = false;
      CH = KeyStep(goright);
      if (CH == 'Q') return false;
      if (CH == 'H' && yourpos <= 90) yourpos += 9;
      MoveUserDetector();
    }
    Delay(20);
    return true;
  });
  if (!whole) return;

  // The bars that erase the left wave cross the user's detector once it is
  // high enough: it is drawn again in each frame.
  passage.TurnAtMirrors([&] {
    if (yourpos >= 36) {
      Bar(320 * xi, (253 - (yourpos + 9)) * yi, 360 * xi, (278 - (yourpos + 9)) * yi);
      SetColor(14);
      UserDetector(253 - (yourpos + 9));
    }
  });
  if (yourpos >= 45) {
    SetColor(1);
    SetLineStyle(SolidLn, 0, NormWidth);
    for (int i = 0; i <= 24; ++i) {
      const int y = (253 - (yourpos + 9) + i) * yi;
      Line(315 * xi, y, 365 * xi, y);
    }
    SetColor(14);
    UserDetector(253 - (yourpos + 9));
  }
  if (promov >= 40) {
    const int o = Offset(promov);
    Bar(xi * (369 + o), 290 * yi, xi * (400 + o), 320 * yi);
    SetColor(14);
    ProgramDetector(o);
  }

  // The race, until the upper half reaches the user's detector or the lower
  // half is 11 pixels into the computer's.
  passage.EraseRightTail();
  const int o = Offset(promov);
  const auto over = [&] {
    return 244 - Round(0.9 * n2 + 160.9) - yourpos <= 1 ||
           xi * (390 + o - Round(480 * sc.maxx - 0.911 * n2)) >= 1;
  };
  n2 = 1;
  do {
    passage.PutPlatePackets(n2);
    Delay(kRaceFrameMs);
    passage.PutPlatePackets(n2);
    n2 += 3;
  } while (!over());
  passage.PutPlatePackets(n2);
}

// Blue lines sweep the computer's packet away under a falling tone; the
// user's packet drops into the user's detector.
void PhotonFight::UserCatches() {
  Delay(500);
  SetColor(1);
  for (int int1 = 0; int1 <= 94; ++int1) {
    const int x = Round(480 * sc.maxx - 0.911 * (n2 + int1));
    if (int1 < 80) Line(x + 75, sc.ry(290), x + 75, sc.ry(320));
    Line(x + 85, sc.ry(300), x + 85, sc.ry(310));
    Sound(static_cast<unsigned>(1000 - 5 * (int1 + 1)));
    Delay(10);
  }
  NoSound();
  SetColor(14);
  SetLineStyle(SolidLn, 0, NormWidth);
  ProgramDetector(Offset(promov));  // the sweep's last lines may reach its right edge
  Delay(500);
  const int x = sc.rx(303), y = Round(0.9 * n2 + 85.9 * sc.maxy);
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
  SetColor(1);
  for (int int1 = 0; int1 <= 109; ++int1) {
    Sound(static_cast<unsigned>(1000 - 5 * int1));
    const int y = Round(0.9 * (n2 + int1) + 85.9 * sc.maxy) - 20;
    Line(sc.rx(310), y, sc.rx(360), y);
  }
  NoSound();
  SetColor(14);
  SetLineStyle(SolidLn, 0, NormWidth);
  UserDetector(usertop);  // after a close race the sweep crosses its top edge
  Delay(500);
  const int px = Round(480 * sc.maxx - 0.911 * n2), y = sc.ry(287);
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
  try {
    game.Run();
  } catch (const Quit&) {
    // Q at a wait of the simple fight: the picture stays as it is.
    return Outcome::Quit;
  }
  return Outcome::Done;
}

}  // namespace qm
