#include "shell/program.h"

#include <string_view>

#include "beamsplitter/apparatus_picture.h"
#include "beamsplitter/mirror_demo.h"
#include "doubleslit/plate.h"
#include "doubleslit/waves.h"
#include "doubleslit/apparatus.h"
#include "doubleslit/mystery.h"
#include "platform/crt.h"
#include "common/screen.h"
#include "platform/graph.h"
#include "shell/flow.h"
#include "shell/startup.h"
#include "shell/mainprog.h"
#include "shell/pages.h"
#include "shell/title.h"
#include "common/page_writer.h"
#include "common/page_keys.h"

namespace qm {

void ResetMainProgram() {
  using namespace mainprog;
  CH = ' ';
  ch1 = ' ';
  done1 = done2 = done3 = done4 = false;
  st = STRARRAYTYPE{};
  XDIM1 = YDIM1 = xloc1 = 0;
  useit = false;
  wavearray = wavearraytype{};
  amplitude = 0;
  wavelength = speed0 = laserlength = gunx = 0;
  wavephoarray2 = wavetype6{};
  wavephoarray = wavetype5{};
  gammap3 = ImageBlock{};
  // The other modules' globals start as a fresh program finds them.
  graphwrf2::fontB = 0;
  makewavu::reset();
  makewav2::reset();
  mystery::reset();
}

namespace flow {

using namespace mainprog;
using screen::d;
using makewavu::x1line;
using makewavu::yloc1;
using images::locphotx;
using images::locphoty;

void End() {
  CloseGraph();
  Halt(0);
}

// The title's line wait. The screen offers Q)UIT, so a Q as the first key
// ends the run; any other first key starts the line, which Enter ends.
void TitleWait() {
  const char first = ReadKey();
  if (UpCase(first) == 'Q') End();
  if (first == '\r') return;
  if (first == 0) ReadKey();  // the rest of an extended key
  ReadLn();
}

// Key steps until CH is one of the page's keys.
char PageKeys(std::string_view accepted) {
  makewavu::goright = false;
  do {
    CH = KeyStep(makewavu::goright);
  } while (accepted.find(CH) == std::string_view::npos);
  return CH;
}

// A menu key. An extended key counts as an unlisted key; its scan code is
// read with it, so that it cannot answer the next wait.
char MenuKey() {
  const char ch = UpCase(ReadKey());
  if (ch == 0) ReadKey();
  return ch;
}

namespace {

int Row(int k) { return Round(GetMaxY() * k / 199.0); }

void PageStyle() {
  SetTextStyle(SmallFont, HorizDir, 7);
  SetColor(15);
}

void Waves() {
  ClearDevice();
  Drawholes(x1line, yloc1);
  makewavu::showcounter = false;
  makewave(wavearray, amplitude, wavelength, locphotx, locphoty, speed0, laserlength, x1line, CH);
}

void MysteryFromScratch() {
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  Drawholes(x1line, yloc1);
  laser(wavelength, locphotx, locphoty, speed0, laserlength, x1line, gunx);
  Mystery(gammap3);
}

}  // namespace

void MainMenu() {
  SetColor(d == 1 ? 15 : 14);
  ClearDevice();
  SetTextJustify(LeftText, TopText);
  ch1 = ' ';
  OutTextXY(0, 20, "SELECT THE ENTRY POINT ");
  OutTextXY(15 * d, Row(30), " A.Young diffraction experiment");
  OutTextXY(15 * d, Row(50), " B.Silvered mirror experiments");
  OutTextXY(15 * d, Row(70), " C.References");
  OutTextXY(15 * d, Row(120), " Q)uit      ");
}

// Wave table, laser geometry and photon pictures, built again for every
// choice that can lead to a demonstration.
void Prepare() {
  makewavearray(wavearray, amplitude);
  laser(wavelength, locphotx, locphoty, speed0, laserlength, x1line, gunx);
  useit = false;
  makephoton2(wavelength, locphotx, locphoty, laserlength, x1line, yloc1, wavephoarray2, useit);
  makephoton(wavelength, locphotx, locphoty, laserlength, wavephoarray, gammap3);
  useit = true;
  ClearDevice();
  SetColor(d == 1 ? 15 : 14);
  if (d == 2) {
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetUserCharSize(2, 1, 1, 1);
  } else {
    SetTextStyle(DefaultFont, HorizDir, 1);
  }
}

void SubMenu() {
  ClearDevice();
  SetTextJustify(LeftText, TopText);
  OutTextXY(0, 20, "SELECT THE ENTRY POINT ");
  if (ch1 != 'A') return;
  OutTextXY(15 * d, Row(30), " 1.Complete 2 slit diffraction ");
  OutTextXY(15 * d, Row(40), " 2.Wave diffraction only ");
  OutTextXY(15 * d, Row(50), " 3.Photon diffraction only");
  OutTextXY(15 * d, Row(60), " 4.A mystery with photons only.");
  OutTextXY(15 * d, Row(90), " Q)uit      ");
  ch1 = MenuKey();
}

void MirrorExperiments() {
  ClearViewPort();
  PageStyle();
  if (done1 || done2 || done3 || done4) {
    pages::Show(pages::kRecap);
    if (PageKeys(" RQ") == 'Q') End();
  }
  ClearViewPort();
  pages::Show(pages::kFurtherExperiments);
  ReadLn();
  ClearViewPort();
  halfsilver(makewavu::sixit, images::sixit2);
}

void Dispatch() {
  switch (ch1) {
    case 'B':
      MirrorExperiments();
      break;
    case '2':
      Waves();
      Photoplate(XDIM1, YDIM1, x1line, xloc1, yloc1, CH);
      done2 = true;
      break;
    case '3':
      Photononly(CH);
      done3 = true;
      break;
    case '4':
      MysteryFromScratch();
      done4 = true;
      break;
    case '1':
      // Each part may be left with Q, which skips the parts after it.
      Waves();
      if (CH != 'Q') Photoplate(XDIM1, YDIM1, x1line, xloc1, yloc1, CH);
      if (CH != 'Q') Photononly(CH);
      if (CH != 'Q') MysteryFromScratch();
      done1 = true;
      break;
    default:
      break;
  }
}

void ClosingPage() {
  ClearDevice();
  PageStyle();
  pages::Show(pages::kClosing);
  if (PageKeys(" RQ") == 'Q') End();
  ClearDevice();
  if (ch1 == 'Q') End();
}

}  // namespace flow

void QuantaMirage() {
  using namespace flow;
  using namespace mainprog;
  ResetMainProgram();
  Initialize(XDIM1, YDIM1, xloc1, makewavu::yloc1, makewavu::x1line);
  Copywrite();
  TitleWait();

  ClearDevice();
  SetTextStyle(SmallFont, HorizDir, 7);
  SetColor(15);
  pages::Show(pages::kIntroduction);  // still centred on each cell: the title's justification
  PageKeys(" R\r");

  for (;;) {
    MainMenu();
    ch1 = MenuKey();
    if (ch1 == 'Q') End();
    ClearDevice();
    if (ch1 == 'A' || ch1 == 'B' || ch1 == ' ') {
      Prepare();
      SubMenu();
      Dispatch();
    }
    if (ch1 == 'C') {
      ClearDevice();  // after the sub-menu its rows are still on the screen
      References();
    }
    ClosingPage();
  }
}

}  // namespace qm
