// SPDX-License-Identifier: GPL-3.0-or-later
// Session (see session.h) and the program's entry point.
#include "shell/session.h"

#include <algorithm>
#include <string_view>

#include "game/photon_fight.h"
#include "shell/program.h"
#include "beamsplitter/mirror_demo.h"
#include "doubleslit/plate.h"
#include "doubleslit/waves.h"
#include "doubleslit/apparatus.h"
#include "doubleslit/mystery.h"
#include "photons/lab.h"
#include "platform/crt.h"
#include "common/screen.h"
#include "platform/graph.h"
#include "shell/startup.h"
#include "shell/pages.h"
#include "shell/title.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "common/texts.h"

namespace qm {

namespace {

int Row(int k) { return Round(GetMaxY() * k / double{kRasterMaxY}); }

void PageStyle() {
  SetTextStyle(SmallFont, HorizDir, 7);
  SetColor(White);
}

}  // namespace

void Session::End() {
  CloseGraph();
  Halt(0);
}

// The title's line wait. The screen offers Q)UIT, so a Q as the first key
// ends the run; any other first key starts the line, which Enter ends.
void Session::TitleWait() {
  DeclareKeys("\rQ", kKeyEnter);
  const char first = ReadKey();
  if (UpCase(first) == 'Q') End();
  if (first == '\r') return;
  if (first == 0) ReadKey();  // the rest of an extended key
  ReadLn();
}

char Session::PageKeys(std::string_view accepted) {
  bool goright = false;
  char ch = ' ';
  KeyWait(ch, goright, true, [&] { return accepted.find(ch) != std::string_view::npos; });
  return ch;
}

// A menu key; `entries` are the keys the menu lists, any other key counts as
// unlisted. An arrow's scan code is read with it, so that it cannot answer
// the next wait.
char Session::MenuKey(std::string_view entries) {
  DeclareKeys(entries);
  const char ch = UpCase(ReadKey());
  if (ch == 0) ReadKey();
  DeclareWaitKeys(WaitKeys{});
  return ch;
}

Outcome Session::Waves() {
  ClearDevice();
  Drawholes(apparatus.x1line, windows.yloc1);
  return WaveDemo(apparatus, windows, paths, false).makewave();
}

Outcome Session::MysteryFromScratch() {
  FullScreen();
  ClearViewPort();
  Drawholes(apparatus.x1line, windows.yloc1);
  Apparatus& a = apparatus;
  laser(paths, a);
  return MysteryDemo(apparatus, windows, paths, pictures).Mystery();
}

void Session::MainMenu() {
  const int d = DisplayClass();
  SetColor(d == 1 ? White : Yellow);
  ClearDevice();
  SetTextJustify(LeftText, TopText);
  menu.ch1 = ' ';
  OutTextXY(0, 20, Said("main menu", "SELECT THE ENTRY POINT "));
  OutTextXY(15 * d, Row(30), Said("main menu", " A.Young diffraction experiment"));
  OutTextXY(15 * d, Row(50), Said("main menu", " B.Silvered mirror experiments"));
  OutTextXY(15 * d, Row(70), Said("main menu", " C.References"));
  OutTextXY(15 * d, Row(90), Said("main menu", " D.Photon by photon"));
  OutTextXY(15 * d, Row(120), Said("main menu", " Q)uit      "));
}

// Wave table, laser geometry and photon pictures, built again for every
// choice that can lead to a demonstration.
void Session::Prepare() {
  Apparatus& a = apparatus;
  makewavearray(a.wavearray, a.amplitude);
  laser(paths, a);
  makephoton2(apparatus, windows, paths, pictures, false);
  makephoton(a.locphotx, a.locphoty, pictures);
  ClearDevice();
  const int d = DisplayClass();
  SetColor(d == 1 ? White : Yellow);
  if (d == 2) {
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetUserCharSize(2, 1, 1, 1);
  } else {
    SetTextStyle(DefaultFont, HorizDir, 1);
  }
}

void Session::SubMenu() {
  const int d = DisplayClass();
  ClearDevice();
  SetTextJustify(LeftText, TopText);
  OutTextXY(0, 20, Said("sub-menu", "SELECT THE ENTRY POINT "));
  if (menu.ch1 != 'A') return;
  // The rows are 10 raster lines apart; on the 350-line screen that is
  // barely a character, so there they keep a quarter character between them.
  const int step = std::max(Row(40) - Row(30), TextHeight("1") * 5 / 4);
  OutTextXY(15 * d, Row(30), Said("sub-menu", " 1.Complete 2 slit diffraction "));
  OutTextXY(15 * d, Row(30) + step, Said("sub-menu", " 2.Wave diffraction only "));
  OutTextXY(15 * d, Row(30) + 2 * step, Said("sub-menu", " 3.Photon diffraction only"));
  OutTextXY(15 * d, Row(30) + 3 * step, Said("sub-menu", " 4.A mystery with photons only."));
  OutTextXY(15 * d, Row(90), Said("sub-menu", " Q)uit      "));
  menu.ch1 = MenuKey("1234Q");
}

void Session::MirrorExperiments() {
  ClearViewPort();
  PageStyle();
  if (menu.done1 || menu.done2 || menu.done3 || menu.done4) {
    pages::Show(windows, pages::kRecap);
    if (PageKeys(" RQ") == 'Q') End();
  }
  ClearViewPort();
  pages::Show(windows, pages::kFurtherExperiments);
  ReadLn();
  ClearViewPort();
  halfsilver(apparatus, windows, pictures, [this] { Packman(windows, pictures); });
}

void Session::Dispatch() {
  switch (menu.ch1) {
    case 'B':
      MirrorExperiments();
      break;
    case '2':
      Waves();  // the plate turns even after a Q at the waves
      Photoplate(windows, apparatus.x1line, menu.ch1);
      menu.done2 = true;
      break;
    case '3':
      Photononly(apparatus, windows, paths);
      menu.done3 = true;
      break;
    case '4':
      MysteryFromScratch();
      menu.done4 = true;
      break;
    case '1':
      // Each part may be left with Q, which skips the parts after it.
      if (Waves() != Outcome::Quit && Photoplate(windows, apparatus.x1line, menu.ch1) != Outcome::Quit &&
          Photononly(apparatus, windows, paths) != Outcome::Quit)
        MysteryFromScratch();
      menu.done1 = true;
      break;
    default:
      break;
  }
}

void Session::PhotonByPhoton() {
  const long long seed = KeyReadMs();
  ClearDevice();
  photonlab(photon_lab, seed, apparatus, windows, pictures);
}

void Session::ClosingPage() {
  ClearDevice();
  PageStyle();
  pages::Show(windows, pages::kClosing);
  if (PageKeys(" RQ") == 'Q') End();
  ClearDevice();
  if (menu.ch1 == 'Q') End();
}

void Session::Run() {
  Initialize(windows, apparatus);
  Copywrite();
  TitleWait();

  ClearDevice();
  PageStyle();
  pages::Show(windows, pages::kIntroduction);  // still centred on each cell: the title's justification
  PageKeys(" R\r");

  for (;;) {
    MainMenu();
    menu.ch1 = MenuKey("ABCDQ");
    if (menu.ch1 == 'Q') End();
    ClearDevice();
    if (menu.ch1 == 'A' || menu.ch1 == 'B' || menu.ch1 == ' ') {
      Prepare();
      SubMenu();
      Dispatch();
    }
    if (menu.ch1 == 'C') {
      ClearDevice();  // after the sub-menu its rows are still on the screen
      References(windows);
    }
    if (menu.ch1 == 'D') PhotonByPhoton();
    ClosingPage();
  }
}

void QuantaMirage() {
  Session session;
  session.Run();
}

}  // namespace qm
