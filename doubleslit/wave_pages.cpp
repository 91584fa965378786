// Wave pages, the catalogue `wavetext` (see wave_pages.h).
#include "doubleslit/wave_pages.h"

#include <string>

#include "platform/graph.h"
#include "platform/transcript.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/wave_page_texts.h"

namespace qm {

void wavetext(PageWindows& windows, int textno) {
  WindowEdges& w = windows.demo;
  const WavePage* page = FindWavePage(textno);
  if (page == nullptr) {
#ifndef NDEBUG
    TranscriptLine("wavetext: unknown page " + std::to_string(textno));
#endif
    return;
  }

  // Erase the previous page window and the prompt strip.
  SetViewPort(w.XDIM1, w.YDIM1, w.xloc1, windows.yloc1, true);
  ClearViewPort();
  SetViewPort(0, Round(my() * 190), GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  FullScreen();

  STRARRAYTYPE S;
  for (int m = 1; m <= STRARRAYTYPE::kLines; ++m) S[m] = kEmptyLine;
  for (int m = 1; m <= 12; ++m) S[m] = page->lines[static_cast<std::size_t>(m - 1)];

  if (DisplayClass() == 2) {
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetUserCharSize(2, 1, 1, 1);
  } else {
    SetTextStyle(DefaultFont, HorizDir, 1);
  }

  w.XDIM1 = Round(GetMaxX() * 5 / double{kRasterMaxX});
  w.YDIM1 = Round(my() * 83);
  windows.final = true;
  windows.wind = true;
  screenwrap(S, w, windows);

  FullScreen();
  OutTextXY(10 * DisplayClass(), Round(GetMaxY() * 190 / double{kRasterMaxY}), page->prompt);
}

}  // namespace qm
