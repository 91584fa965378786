// Page writer, the module GRAPHWRF2 (see page_writer.h).
#include "common/page_writer.h"

#include <algorithm>
#include <string>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/transcript.h"
#include "common/screen.h"

namespace qm {

void ClearPage(STRARRAYTYPE& s) {
  for (int m = 1; m <= 24; ++m) s[m] = kEmptyLine;
}

namespace {

// Blanks at the end of the line's first `slength` positions.
int trailing_blanks(const STR56& line, int slength) {
  int t = 0;
  while (t < slength && line.at(slength - t) == ' ') ++t;
  return t;
}

}  // namespace

void graphwindwrite(const STRARRAYTYPE& S, int& xdim, int& ydim, int& locx, int& locy, bool WIND,
                    bool /*FINAL*/, unsigned fontB) {
  const STR56& first = S[1];
  const int slength = first.length();
  const int textwide = TextWidth(first.str());
  const char f = first.at(1);
  const std::string fs(1, f);
  const int charwide = (fontB == 2 && f == 'i')
                           ? TextWidth("i") + TextWidth("i") / 5
                           : TextWidth(std::string(1, UpCase(f)));
  const int h = TextHeight(first.str());

  int k = 1;
  for (int m = 24; m >= 2; --m) {
    if (!(S[m] == kEmptyLine)) {
      k = m;
      break;
    }
  }
  const int arraysize = k + 1;
  const int w = charwide / 8;

  if (xdim == 0 && ydim == 0) {
    xdim = Round((GetMaxX() - textwide) / 2.0) - charwide;
    ydim = Round((GetMaxY() - h * (arraysize - 1)) / 2.0);
    locx = GetMaxX() - xdim;
    locy = GetMaxY() - ydim + h;
  } else {
    locx = xdim + textwide + 2 * charwide;
    locy = ydim + h * arraysize;
  }

  SetBkColor(Blue);
  SetColor(Yellow);
  if (WIND) {
    Rectangle(xdim, ydim, locx, locy);
    Rectangle(xdim - 2 * w, ydim - w, locx + 2 * w, locy + w);
  }

  TranscriptPage(xdim, ydim, locx, locy);
  const int x0 = xdim + TextWidth(fs);
  const int e = charwide / 8;
  for (int m = 1; m <= arraysize; ++m) {
    const STR56& line = S[m];
    const int y = ydim + (m - 1) * h + h / 2;
    const int t = trailing_blanks(line, slength);
    if (t > 34) {
      TranscriptLine("");
      continue;
    }
    // Lines a little short of the measure are spread to the right edge; with
    // pitches under 8 pixels (e = 0) there is nothing to spread by.
    const bool stretch = t >= 1 && t <= 4 && e > 0;
    const int n = stretch ? std::min((t * charwide) / e, slength) : 0;
    std::string drawn;
    for (int i = 1; i <= slength; ++i) {
      int x = x0 + (i - 1) * charwide;
      if (stretch && i >= 2) x += (i <= n ? i : n) * e;
      const char c = line.at(i);
      OutTextXY(x, y, std::string(1, c));
      drawn += c;
    }
    TranscriptLine(drawn);
  }
}

}  // namespace qm
