// SPDX-License-Identifier: GPL-3.0-or-later
// Wave pages, the catalogue `wavetext` (see wave_pages.h).
#include "doubleslit/wave_pages.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <span>
#include <string_view>

#include "platform/graph.h"
#include "platform/transcript.h"
#include "common/screen.h"
#include "common/page_writer.h"
#include "common/page_keys.h"
#include "doubleslit/wave_page_texts.h"
#include "common/texts.h"

namespace qm {

namespace {

constexpr int kLaidOutLines = 13;  // 12 page lines and the writer's empty one

// Two pages' last lines run into themselves: a page mark that
// the text runs into ("probability---25") is set half a character apart,
// and a full stop alone before the mark goes up to end the line above.
void MendLastLine(const STRARRAYTYPE& S, const PageWindows& windows, std::string_view last) {
  const WindowEdges& w = windows.demo;
  const std::string_view line = last.substr(0, std::min<std::size_t>(last.size(), 16));
  const std::size_t end = line.find_last_not_of(' ');
  if (end == std::string_view::npos) return;
  std::size_t mark = end + 1;
  while (mark > 0 && std::isdigit(static_cast<unsigned char>(line[mark - 1]))) --mark;
  if (mark > end) return;  // no page mark
  const int col = static_cast<int>(mark) + 1;
  if (mark > 0 && line[mark - 1] != ' ') SetApart(S, w.XDIM1, w.YDIM1, 12, col, windows.fontB);
  const std::size_t before = line.find_first_not_of(' ');
  if (before < mark && line[before] == '.' &&
      line.substr(before + 1, mark - before - 1).find_first_not_of(' ') == std::string_view::npos) {
    const std::string& above = S[11].str();
    const std::size_t text = above.find_last_not_of(' ');
    if (text != std::string::npos && text + 1 < 16)
      MoveUp(S, w.XDIM1, w.YDIM1, 12, static_cast<int>(before) + 1, static_cast<int>(text) + 2,
             windows.fontB);
  }
}

}  // namespace

int WavePageTop() {
  // The pages' font is the 8 x 8 bitmap font at size d; the outer frame
  // lies d pixels below the window, one more in the thick line style that
  // the pictures leave. Where the window has to move up to fit above the
  // prompt (the 350-line screen), a blank pixel row parts that frame from it.
  const int d = DisplayClass();
  const int h = 8 * d;
  const int prompt = Round(GetMaxY() * 190 / double{kRasterMaxY});
  const int top = Round(my() * 83), thin_fit = prompt - kLaidOutLines * h - d - 2;
  return top <= thin_fit ? top : thin_fit - 1;
}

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
  // The outer frame too, where there was one: drawn again over itself in
  // the XOR mode that some steps leave, it would vanish instead.
  if (w.xloc1 > w.XDIM1 && windows.yloc1 > w.YDIM1) {
    const int f = DisplayClass();
    SetViewPort(std::max(0, w.XDIM1 - 2 * f), std::max(0, w.YDIM1 - f),
                std::min(GetMaxX(), w.xloc1 + 2 * f), std::min(GetMaxY(), windows.yloc1 + f), true);
    ClearViewPort();
  }
  SetViewPort(0, Round(my() * 190), GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  FullScreen();

  STRARRAYTYPE S;
  for (int m = 1; m <= STRARRAYTYPE::kLines; ++m) S[m] = kEmptyLine;
  // The page in the run's language, laid out at build time to the English
  // page's lines and measure.
  const auto translated = TranslatedPage(page->lines);
  const std::span<const std::string_view> lines = translated.value_or(page->lines);
  for (int m = 1; m <= 12; ++m) S[m] = lines[static_cast<std::size_t>(m - 1)];

  if (DisplayClass() == 2) {
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetUserCharSize(2, 1, 1, 1);
  } else {
    SetTextStyle(DefaultFont, HorizDir, 1);
  }

  w.XDIM1 = Round(GetMaxX() * 5 / double{kRasterMaxX});
  w.YDIM1 = WavePageTop();
  windows.final = true;
  windows.wind = true;
  screenwrap(S, w, windows);
  if (!translated) MendLastLine(S, windows, page->lines[11]);

  FullScreen();
  const std::string_view prompt = page->prompt.substr(0, page->prompt.find_last_not_of(' ') + 1);
  OutTextXY(10 * DisplayClass(), Round(GetMaxY() * 190 / double{kRasterMaxY}),
            Translated("prompt", prompt).value_or(page->prompt));
}

}  // namespace qm
