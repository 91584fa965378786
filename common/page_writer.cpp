// SPDX-License-Identifier: GPL-3.0-or-later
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
  while (t < slength && line.at(slength - t) == " ") ++t;
  return t;
}

// The writer's grid, measured from line 1 in the current text settings.
struct Grid {
  int slength, textwide, charwide, h;
  std::string f;  // line 1's first character
};

Grid Measure(const STRARRAYTYPE& S, unsigned fontB) {
  const STR56& first = S[1];
  const std::string f(first.at(1));
  // UpCase, as the period library's, knows only the ASCII letters.
  const std::string upper = f.size() == 1 ? std::string(1, UpCase(f[0])) : f;
  const int charwide = (fontB == 2 && f == "i") ? TextWidth("i") + TextWidth("i") / 5
                                                : TextWidth(upper);
  return {first.length(), TextWidth(first.str()), charwide, TextHeight(first.str()), f};
}

int CellY(const Grid& g, int ydim, int m) { return ydim + (m - 1) * g.h + g.h / 2; }

// Where the writer draws character i of `line`. Lines a little short of the
// measure are spread to the right edge; with pitches under 8 pixels (e = 0)
// there is nothing to spread by.
int CellX(const Grid& g, int xdim, const STR56& line, int i) {
  const int e = g.charwide / 8;
  const int t = trailing_blanks(line, g.slength);
  const bool stretch = t >= 1 && t <= 4 && e > 0;
  const int n = stretch ? std::min((t * g.charwide) / e, g.slength) : 0;
  int x = xdim + TextWidth(g.f) + (i - 1) * g.charwide;
  if (stretch && i >= 2) x += (i <= n ? i : n) * e;
  return x;
}

}  // namespace

void SetApart(const STRARRAYTYPE& S, int xdim, int ydim, int m, int from, unsigned fontB) {
  const Grid g = Measure(S, fontB);
  const int y = CellY(g, ydim, m);
  SetViewPort(CellX(g, xdim, S[m], from), y, CellX(g, xdim, S[m], g.slength) + g.charwide - 1,
              y + g.h - 1, true);
  ClearViewPort();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  for (int i = from; i <= g.slength; ++i)
    OutTextXY(CellX(g, xdim, S[m], i) + g.charwide / 2, y, S[m].at(i));
}

void MoveUp(const STRARRAYTYPE& S, int xdim, int ydim, int m, int i, int to, unsigned fontB) {
  const Grid g = Measure(S, fontB);
  const int y = CellY(g, ydim, m);
  const int x = CellX(g, xdim, S[m], i);
  SetViewPort(x, y, x + g.charwide - 1, y + g.h - 1, true);
  ClearViewPort();
  SetViewPort(0, 0, GetMaxX(), GetMaxY(), true);
  OutTextXY(CellX(g, xdim, S[m - 1], to), CellY(g, ydim, m - 1), S[m].at(i));
}

void graphwindwrite(const STRARRAYTYPE& S, int& xdim, int& ydim, int& locx, int& locy, bool WIND,
                    bool /*FINAL*/, unsigned fontB) {
  const Grid g = Measure(S, fontB);
  const int slength = g.slength, textwide = g.textwide, charwide = g.charwide, h = g.h;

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
  for (int m = 1; m <= arraysize; ++m) {
    const STR56& line = S[m];
    const int y = CellY(g, ydim, m);
    if (trailing_blanks(line, slength) > kMostTrailingBlanksDrawn) {
      TranscriptLine("");
      continue;
    }
    std::string drawn;
    for (int i = 1; i <= slength; ++i) {
      const std::string_view c = line.at(i);
      OutTextXY(CellX(g, xdim, line, i), y, c);
      drawn += c;
    }
    TranscriptLine(drawn);
  }
}

}  // namespace qm
