#include "common/page_keys.h"

#include "platform/crt.h"

namespace qm {

void screenwrap(STRARRAYTYPE& s, int& xdim1, int& ydim1, int& xloc1, int& yloc1, bool& wind,
                bool& final) {
  graphwindwrite(s, xdim1, ydim1, xloc1, yloc1, wind, final);
}

void arrowmove(bool& gomove, char& ch) {
  if (ch != 0) return;
  ch = ReadKey();
  if (ch == ScanRight) gomove = true;
  if (ch == ScanDown) gomove = false;
}

char KeyStep(bool& gomove) {
  char ch = UpCase(ReadKey());
  arrowmove(gomove, ch);
  return ch;
}

}  // namespace qm
