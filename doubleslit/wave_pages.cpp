#include "doubleslit/wave_pages.h"

#include <string>

#include "doubleslit/apparatus.h"
#include "platform/graph.h"
#include "platform/transcript.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/wave_page_texts.h"

namespace qm {

namespace {

STRARRAYTYPE S;  // the module's page buffer

}  // namespace

void wavetext(int textno) {
  using namespace makewavu;
  const WavePage* page = FindWavePage(textno);
  if (page == nullptr) {
#ifndef NDEBUG
    TranscriptLine("wavetext: unknown page " + std::to_string(textno));
#endif
    return;
  }

  // Erase the previous page window and the prompt strip.
  SetViewPort(XDIM1, YDIM1, xloc1, yloc1, true);
  ClearViewPort();
  SetViewPort(0, Round(GetMaxY() / 199.0 * 190), GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);

  for (int m = 1; m <= STRARRAYTYPE::kLines; ++m) S[m] = kEmptyLine;
  for (int m = 1; m <= 12; ++m) S[m] = page->lines[static_cast<std::size_t>(m - 1)];

  if (screen::d == 2) {
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetUserCharSize(2, 1, 1, 1);
  } else {
    SetTextStyle(DefaultFont, HorizDir, 1);
  }

  XDIM1 = Round(GetMaxX() * 5 / 319.0);
  YDIM1 = Round(GetMaxY() / 199.0 * 83);
  final = true;
  wind = true;
  screenwrap(S, XDIM1, YDIM1, xloc1, yloc1, wind, final);

  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  OutTextXY(10 * screen::d, Round(GetMaxY() * 190 / 199.0), page->prompt);
}

}  // namespace qm
