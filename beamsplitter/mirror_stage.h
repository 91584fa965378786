// SPDX-License-Identifier: GPL-3.0-or-later
// Mirror stage, shared by the half-silvered mirror demonstration and the
// photon game: the scale factors of the 640 x 480 reference screen, the two text
// windows and their page filling, the continue wait, the photo plate, and the
// wave passage through the two paths with the points where the two copies of
// it differ.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "common/table.h"
#include "platform/graph.h"
#include "common/outcome.h"
#include "common/page_windows.h"
#include "common/page_writer.h"

namespace qm::mirror {

// Scale factors from the 640 x 480 reference screen.
struct Scale {
  double maxx = 0, maxy = 0;  // GetMaxX / 639, GetMaxY / 479
  int maxxi = 0, maxyi = 0;   // GetMaxX div 639, GetMaxY div 479

  static Scale Now();
  // The integer factors are 0 below 640 x 480 (CGA and EGA): every
  // integer-scaled position would collapse to 0.
  bool usable() const { return maxxi > 0 && maxyi > 0; }
  int rx(double x) const;  // Round(x * maxx)
  int ry(double y) const;  // Round(y * maxy)
};

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// ---- Text windows and pages ----

enum class TextWindow { Left, Bottom };

// A page of one of the two windows: lines 1 to 20 are first set to `fill`
// blanks, then lines 1 .. lines.size() receive the text.
struct Page {
  TextWindow window;
  int fill;
  std::span<const std::string_view> lines;
};

// Fills S with the page and shows it in its window (integer-scaled edges)
// through screenwrap, in the demonstrations' page window. Lines 21 to 25 are
// not touched.
void ShowPage(PageWindows& windows, STRARRAYTYPE& S, const Page& page, const Scale& sc);

// Clears both text areas and restores the full-screen viewport.
void Cleartext(const Scale& sc);

// Key steps until the right arrow, R, Q or one of `extra`; returns the key.
char ContinueWait(bool& goright, std::string_view extra);

// What a demonstration on the mirror apparatus keeps while it runs (the
// scale, its page buffer, its last keys) and the steps both demonstrations
// take with them: pages, continue waits, the menu choice and the quit.
class Stage {
 public:
  // Q at a continue wait that accepts it: the demonstration returns at once.
  struct Quit {};

  // Runs body(); Quit when a continue wait ended it with Q, else Done.
  template <typename Body>
  static Outcome RunToQuit(Body body) {
    try {
      body();
    } catch (const Quit&) {
      return Outcome::Quit;
    }
    return Outcome::Done;
  }

 protected:
  explicit Stage(PageWindows& windows) : windows_(windows) {}

  void Show(const Page& page) { ShowPage(windows_, S_, page, sc_); }
  void Cleartext() const { mirror::Cleartext(sc_); }
  // A continue wait (see ContinueWait); the key is also left in CH_.
  char Wait(std::string_view extra) {
    CH_ = ContinueWait(goright_, extra);
    return CH_;
  }
  // The same, and Q returns from the demonstration.
  void WaitOrQuit(std::string_view extra) {
    if (Wait(extra) == 'Q') throw Quit{};
  }
  // The key of a menu page: 1, 2 or Q (in either case) into ch1_.
  char MenuChoice();

  PageWindows& windows_;
  Scale sc_;
  STRARRAYTYPE S_;
  char CH_ = ' ', ch1_ = ' ';
  bool goright_ = false;
};

// Extra keys of the continue waits.
inline constexpr std::string_view kEnter = "\r", kSpace = " ", kUp = "H", kEnterUp = "\rH",
                                  kSpaceUp = " H";

// ---- The photo plate ----

// ArcTan(0.8111111111): the slope of the lower perfect mirror's face.
double PlateAngle();
// The plate at angle a: two lines making a segment of length 80 centred on
// round-scaled (330, 307.5), in the current colour and line style.
void DrawPlate(double a, const Scale& sc);

// ---- The wave passage ----

// The constants in which the demonstration's and the game's passages differ.
struct PassageShape {
  double leave_x_factor;   // phase 1, sixit x: 579 x maxxi - Round(f x wavelength) - n
  double leave_y_step;     // phase 1, sixit2 y: Round(68 x maxy + s x n / 3)
  int left_wave_sign;      // phase 2, left vertical wave x: 337 x maxxi + sign x sample
  int bar4_left;           // phase 2, left edge of erase bar 4 (x maxxi)
  double plate_y_base;     // phase 3, sixit2 y: Round(0.9 x n + base x maxy)
  double plate_x_step;     // phase 3, sixit x: Round(480 x maxx - step x n)
};
inline constexpr PassageShape kDemoPassage{0.95, 4.0, +1, 462, 100.9, 0.95};
inline constexpr PassageShape kGamePassage{0.9, 3.3, -1, 472, 85.9, 0.711};

// The passage's counters; their final values stay with the caller.
struct PassageCounters {
  int n = 0, k = 0, kold = 0, nold = 0;
};

// One photon wave through the apparatus: the two packets leave the
// half-silvered mirror (phase 1), turn at the perfect mirrors as pixel waves
// (phase 2) and travel on towards the plate (phase 3). Pictures are put with
// XOR; every phase keeps the counters in `c`.
class WavePassage {
 public:
  WavePassage(const PassageShape& shape, const Scale& sc, int wavelength, const ImageBlock& sixit,
              const ImageBlock& sixit2, const wavetype6& horizontal, const wavetype6& upright,
              PassageCounters& c);

  Point LeaveSixit(int n) const;
  Point LeaveSixit2(int n) const;
  // Phase 1: frames n = 1, 4, ..., 148. `frame` (when given) runs with both
  // packets on the screen; returning false removes them and ends the phase,
  // and LeaveMirror then returns false.
  bool LeaveMirror(const std::function<bool(int n)>& frame = {});

  // Phase 2: frames k = 1, 7, ..., 247 of pixel waves, each erased by four
  // bars; `after_bar3` (when given) runs between bars 3 and 4 of each frame.
  void TurnAtMirrors(const std::function<void()>& after_bar3 = {});
  // The thick blue line over the right wave's last samples below bar 2;
  // leaves colour 14 and line thickness 3.
  void EraseRightTail();

  Point PlateSixit2(int n) const;
  Point PlateSixit(int n) const;
  // Phase 3: frames n = 1, 4, ... until stop(n) holds after a step; then,
  // when `leave`, the two packets are put once more at the final n.
  void ToPlate(const std::function<bool(int n)>& stop, bool leave);
  // Puts both phase-3 packets at step n (sixit2 first).
  void PutPlatePackets(int n) const;

 private:
  const PassageShape& shape_;
  Scale sc_;
  int wavelength_;
  const ImageBlock& sixit_;
  const ImageBlock& sixit2_;
  const wavetype6& horizontal_;  // wavephoarray22
  const wavetype6& upright_;     // wavephoarray2a
  PassageCounters& c_;
};

}  // namespace qm::mirror
