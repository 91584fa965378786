#include "text/wavetext.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "doubleslit/makewavu.h"
#include "platform/graph.h"
#include "platform/transcript.h"
#include "shell/initialize.h"
#include "text/graphwrf2.h"
#include "text/screenwrap.h"
#include "text/wavetext_pages.h"

namespace qm {

namespace {

STRARRAYTYPE S;  // the module's page buffer

constexpr int kLaidOutLines = 13;  // 12 page lines and the writer's empty one

// Two pages' last lines run into themselves: a page mark that
// the text runs into ("probability---25") is set half a character apart,
// and a full stop alone before the mark goes up to end the line above.
void MendLastLine(std::string_view last) {
  using namespace makewavu;
  const std::string_view line = last.substr(0, std::min<std::size_t>(last.size(), 16));
  const std::size_t end = line.find_last_not_of(' ');
  if (end == std::string_view::npos) return;
  std::size_t mark = end + 1;
  while (mark > 0 && std::isdigit(static_cast<unsigned char>(line[mark - 1]))) --mark;
  if (mark > end) return;  // no page mark
  const int col = static_cast<int>(mark) + 1;
  if (mark > 0 && line[mark - 1] != ' ') SetApart(S, XDIM1, YDIM1, 12, col);
  const std::size_t before = line.find_first_not_of(' ');
  if (before < mark && line[before] == '.' &&
      line.substr(before + 1, mark - before - 1).find_first_not_of(' ') == std::string_view::npos) {
    const std::string& above = S[11].str();
    const std::size_t text = above.find_last_not_of(' ');
    if (text != std::string::npos && text + 1 < 16)
      MoveUp(S, XDIM1, YDIM1, 12, static_cast<int>(before) + 1, static_cast<int>(text) + 2);
  }
}

}  // namespace

int WavePageTop() {
  // The pages' font is the 8 x 8 bitmap font at size d; the outer frame
  // lies d pixels below the window, and a blank pixel row parts it from the
  // prompt.
  const int d = graphwrf2::d;
  const int h = 8 * d;
  const int prompt = Round(GetMaxY() * 190 / 199.0);
  return std::min(Round(GetMaxY() / 199.0 * 83), prompt - kLaidOutLines * h - d - 2);
}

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
  // The outer frame too, where there was one: drawn again over itself in
  // the XOR mode that some steps leave, it would vanish instead.
  if (xloc1 > XDIM1 && yloc1 > YDIM1) {
    const int w = graphwrf2::d;
    SetViewPort(std::max(0, XDIM1 - 2 * w), std::max(0, YDIM1 - w),
                std::min(GetMaxX(), xloc1 + 2 * w), std::min(GetMaxY(), yloc1 + w), true);
    ClearViewPort();
  }
  SetViewPort(0, Round(GetMaxY() / 199.0 * 190), GetMaxX(), GetMaxY(), true);
  ClearViewPort();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);

  for (int m = 1; m <= STRARRAYTYPE::kLines; ++m) S[m] = kEmptyLine;
  for (int m = 1; m <= 12; ++m) S[m] = page->lines[static_cast<std::size_t>(m - 1)];

  if (graphwrf2::d == 2) {
    SetTextStyle(DefaultFont, HorizDir, 2);
    SetUserCharSize(2, 1, 1, 1);
  } else {
    SetTextStyle(DefaultFont, HorizDir, 1);
  }

  XDIM1 = Round(GetMaxX() * 5 / 319.0);
  YDIM1 = WavePageTop();
  final = true;
  wind = true;
  screenwrap(S, XDIM1, YDIM1, xloc1, yloc1, wind, final);
  MendLastLine(page->lines[11]);

  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  OutTextXY(10 * graphwrf2::d, Round(GetMaxY() * 190 / 199.0), page->prompt);
}

}  // namespace qm
