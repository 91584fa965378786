// SPDX-License-Identifier: GPL-3.0-or-later
#include "photons/lab.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "beamsplitter/apparatus_picture.h"
#include "beamsplitter/mirror_demo.h"
#include "common/page_keys.h"
#include "beamsplitter/mirror_stage.h"
#include "beamsplitter/ring_pattern.h"
#include "common/screen.h"
#include "common/texts.h"
#include "photons/lab_keys.h"
#include "photons/lab_pages.h"
#include "photons/two_holes.h"
#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/utf8.h"

namespace qm {

namespace {

// Runs a visit to the photon lab, where single photons build up a picture on a plate behind two
// holes or at the half-silvered mirror. Keys go from Run to Act; SendPhoton draws a landing place
// from the state's generator, then marks the plate and histogram or counts the photon as caught.
// Settings live in the caller's PhotonLabState, while counts and pictures belong to one Lab.
// DrawView must run before the first photon because it sizes the plate, and a change of setting
// needs ClearCounts and then DrawView.
constexpr unsigned kClickHz = 1200, kClickMs = 4;

// A rectangle of plate cells with a hit count each (a cell is a pixel or a
// square of them); a dot costs one cell drawn at most, however full the
// plate is.
class Plate {
 public:
  // A plate of another size starts empty. Width and height in pixels.
  void Place(int left, int top, int width, int height, int cell) {
    left_ = left;
    top_ = top;
    cell_ = cell;
    // Whole cells only: a plate of 77 by 381 pixels with cells of 2 gets 38 columns and 190 rows,
    // so width() and height() report 76 and 380.
    const int columns = width / cell_, rows = height / cell_;
    // An unchanged grid keeps its hits, so the dots come back when the view is redrawn after the
    // explanation pages.
    if (columns == columns_ && rows == rows_) return;
    columns_ = columns;
    rows_ = rows;
    hits_.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), 0);
  }
  // Empties the counts only; the screen keeps its dots until the next Draw.
  void Clear() { std::fill(hits_.begin(), hits_.end(), 0); }
  int width() const { return columns_ * cell_; }
  int height() const { return rows_ * cell_; }

  // The plate's face (dark), with every cell hit so far.
  void Draw() const {
    // The whole face is painted first, so only cells with hits need drawing; HitColour gives -1
    // for the others.
    SetFillStyle(SolidFill, Black);
    Bar(left_, top_, left_ + width() - 1, top_ + height() - 1);
    for (int y = 0; y < rows_; ++y)
      for (int x = 0; x < columns_; ++x)
        if (const int c = HitColour(hits_[Index(x, y)], DisplayClass()); c >= 0) DrawCell(x, y, c);
  }
  // One more hit at pixel (x, y) of the plate.
  void Hit(int x, int y) {
    // Place must have made at least one column and one row, because std::clamp needs an upper
    // bound not below the lower one.
    const int cx = std::clamp(x / cell_, 0, columns_ - 1), cy = std::clamp(y / cell_, 0, rows_ - 1);
    std::uint32_t& n = hits_[Index(cx, cy)];
    // The colour is compared before and after so that most hits on a full cell draw nothing: the
    // third hit changes the colour, the fourth does not.
    const int before = HitColour(n, DisplayClass());
    // Stops at the largest count; wrapping round to 0 would turn the brightest cell dark.
    if (n < UINT32_MAX) ++n;
    if (const int after = HitColour(n, DisplayClass()); after != before) DrawCell(cx, cy, after);
  }

 private:
  void DrawCell(int x, int y, int colour) const {
    const int px = left_ + x * cell_, py = top_ + y * cell_;
    if (cell_ == 1) {
      PutPixel(px, py, colour);
      return;
    }
    SetFillStyle(SolidFill, colour);
    // Bar fills both corner pixels, hence the - 1, which keeps a cell out of its neighbours.
    Bar(px, py, px + cell_ - 1, py + cell_ - 1);
  }
  std::size_t Index(int x, int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(x);
  }

  int left_ = 0, top_ = 0, cell_ = 1, columns_ = 0, rows_ = 0;
  // Row by row, columns_ * rows_ counts, addressed through Index.
  std::vector<std::uint32_t> hits_;
};

// The histogram beside the two-hole plate: the photons that landed in each
// band of rows as a bar, and over it the curve theory predicts for as many.
class Histogram {
 public:
  // A histogram of another height starts empty.
  void Place(int left, int right, int top, int plate_height) {
    left_ = left;
    right_ = right;
    top_ = top;
    // With the same height the counts survive a redraw, while the position is taken over in any
    // case.
    if (plate_height == plate_height_) return;
    plate_height_ = plate_height;
    // Aims at about 60 bands of at least two rows. A plate 381 rows high gets bands of 6.
    rows_ = std::max(2, Round(plate_height / 60.0));
    // Rounded up so that the rows left over get a bin too: 381 rows make 64 bins, the last with 3
    // rows.
    counts_.assign(static_cast<std::size_t>((plate_height + rows_ - 1) / rows_), 0);
    expected_.assign(counts_.size(), 0);
    Clear();
  }
  // The chance of each bin under the intensity, from a fine sum over its rows.
  template <typename Intensity>
  void Predict(Intensity intensity) {
    // Needs the bins made by Place, and an intensity whose sum over the plate is above zero, since
    // the sums are divided by it.
    double total = 0;
    for (std::size_t b = 0; b < counts_.size(); ++b) {
      double sum = 0;
      const int y0 = static_cast<int>(b) * rows_, y1 = std::min(plate_height_, y0 + rows_);
      // Eight samples a row, each at the middle of its eighth and measured from the plate's
      // centre, the same origin SendPhoton uses for a landing height.
      for (int k = y0 * 8; k < y1 * 8; ++k) sum += intensity((k + 0.5) / 8.0 - plate_height_ / 2.0);
      expected_[b] = sum;
      total += sum;
    }
    // Turns the sums into chances that add up to 1, so that photons_ times a chance is the number
    // expected in that bin.
    for (double& e : expected_) e /= total;
    most_ = *std::max_element(expected_.begin(), expected_.end());
  }
  // Leaves the prediction alone, as it depends on the holes and not on the photons counted.
  void Clear() {
    std::fill(counts_.begin(), counts_.end(), 0);
    photons_ = 0;
    scale_ = kStartScale;
  }

  void Draw(bool curve) {
    // Remembered so that a redraw started by Add shows the curve or leaves it out as before.
    curve_ = curve;
    SetFillStyle(SolidFill, DisplayClass() == 1 ? Black : Blue);  // the screen's background
    Bar(left_, top_, right_, top_ + plate_height_ - 1);
    SetColor(White);
    Line(left_, top_, left_, top_ + plate_height_ - 1);
    for (std::size_t b = 0; b < counts_.size(); ++b) DrawBar(b, 0, Length(counts_[b]));
    drawn_peak_ = Peak();
    if (curve_) DrawCurve(0, counts_.size());
  }

  void Add(int row) {
    const auto b = static_cast<std::size_t>(std::clamp(row / rows_, 0, static_cast<int>(counts_.size()) - 1));
    ++photons_;
    const int before = Length(counts_[b]);
    ++counts_[b];
    bool redraw = false;
    // A bar that would pass the right edge halves the scale for all bars. With room for 252
    // pixels, 63 photons fill it at 4 pixels each; the 64th brings the scale to 2 and the bar to
    // 128.
    while (Length(counts_[b]) > right_ - left_ - 1) {
      scale_ /= 2;
      redraw = true;
    }
    // The curve grows with the photons: drawn again when its peak has moved.
    if (curve_ && std::abs(Peak() - drawn_peak_) >= 2) redraw = true;
    if (redraw) {
      // Draw already includes the new photon and records the new peak, so nothing is left to add.
      Draw(curve_);
      return;
    }
    // Only the strip by which the bar grew is drawn, which may be empty at a small scale.
    DrawBar(b, before, Length(counts_[b]));
    // The longer bar may have covered the curve, so the two segments that meet at bin b are drawn
    // again. The test for 0 keeps the unsigned b - 1 from wrapping round.
    if (curve_) DrawCurve(b == 0 ? 0 : b - 1, std::min(counts_.size(), b + 2));
  }

 private:
  static constexpr double kStartScale = 4;  // pixels a photon, at first

  int Length(int count) const { return static_cast<int>(count * scale_); }
  // Length of the curve at its most likely bin, in the same pixels as the bars.
  int Peak() const { return static_cast<int>(photons_ * scale_ * most_); }
  int RowOf(std::size_t b) const { return top_ + static_cast<int>(b) * rows_; }

  void DrawBar(std::size_t b, int from, int to) const {
    if (to <= from) return;
    SetColor(LightCyanOrCga());
    // Bands of more than two rows leave their last row blank as a gap between bars; the last band
    // is cut at the plate's lower edge.
    const int y0 = RowOf(b), y1 = std::min(top_ + plate_height_, y0 + rows_) - (rows_ > 2 ? 1 : 0);
    for (int y = y0; y < y1; ++y) Line(left_ + 1 + from, y, left_ + to, y);
  }
  // The curve's segments between the centres of bins from .. to - 1.
  void DrawCurve(std::size_t from, std::size_t to) const {
    SetColor(DisplayClass() == 1 ? kCgaColour3 : Yellow);
    auto point = [&](std::size_t b) {
      // The scale follows the bars and not the curve, so a predicted length beyond the right edge
      // is held there.
      const int x = std::min(right_, left_ + 1 + static_cast<int>(photons_ * scale_ * expected_[b]));
      return std::pair{x, RowOf(b) + rows_ / 2};
    };
    for (std::size_t b = from; b + 1 < to; ++b) {
      const auto [x0, y0] = point(b);
      const auto [x1, y1] = point(b + 1);
      Line(x0, y0, x1, y1);
    }
  }
  static int LightCyanOrCga() { return DisplayClass() == 1 ? kCgaColour1 : LightCyan; }

  int left_ = 0, right_ = 0, top_ = 0, rows_ = 2, plate_height_ = 0;
  std::vector<int> counts_;
  std::vector<double> expected_;
  // Landed photons only: SendPhoton does not pass on the caught ones, so bars and curve stand for
  // the same number.
  long photons_ = 0;
  double scale_ = kStartScale;
  double most_ = 0;  // the largest bin chance
  bool curve_ = false;
  // The curve's peak at the last full Draw; Add redraws once it is two pixels away.
  int drawn_peak_ = 0;
};

// Adding half of whole rounds to the nearest per cent: 2 of 3 gives (200 + 1) / 3 = 67. With
// nothing sent the result is a dash without a per cent sign.
std::string Percent(long part, long whole) {
  return whole == 0 ? std::string("-") : std::to_string((part * 100 + whole / 2) / whole) + "%";
}

// Where the wall and the plate's face stand, on a screen w pixels wide.
int WallAt(int w) { return Round(w * 0.27); }
// DrawTwoHoles and Holes both use these two places, so the drawn distance is also the computed
// one: 256 - 173 = 83 pixels on a 640-wide screen.
int PlateAt(int w) { return Round(w * 0.40); }

// Holds references to the caller's state, apparatus, windows and pictures, which must outlive it;
// its counts start at zero.
class Lab {
 public:
  Lab(PhotonLabState& st, Apparatus& apparatus, PageWindows& windows, PhotonPictures& pictures)
      : st_(st), apparatus_(apparatus), windows_(windows), pictures_(pictures) {}

  Outcome Run() {
    Page(photons::pages::kFirst);
    DrawView();
    for (;;) {
      const LabKey key = ReadLabKey();
      // Only Quit ends the loop; a stream stopped with Enter comes back as Done and the lab goes
      // on.
      if (Act(key) == Outcome::Quit) return Outcome::Quit;
    }
  }

  // One key's work; Quit after Q.
  Outcome Act(LabKey key) {
    switch (key) {
      case LabKey::Photon: SendPhoton(); break;
      // The outcome is passed on because Q may be pressed during the stream.
      case LabKey::Stream: return Stream();
      case LabKey::Curve:
        if (!st_.mirror) {
          st_.curve_shown = !st_.curve_shown;
          // The theory curve changes no photon, so the counts stay and only the histogram is
          // redrawn.
          histogram_.Draw(st_.curve_shown);
        }
        break;
      case LabKey::Counter:
        if (st_.mirror) st_.cell_on = !st_.cell_on;
        else st_.counter_in = !st_.counter_in;
        // Photons sent under different settings must not mix in one picture, so the counts start
        // again.
        ClearCounts();
        DrawView();
        break;
      case LabKey::Apparatus:
        // Checked only on the way to the mirror, whose picture needs a usable scale. On refusal
        // the two-hole view returns with its counts kept.
        if (!st_.mirror && !mirror::Scale::Now().usable()) {
          ClearDevice();
          NeedsVga(windows_);
          DrawView();
          break;
        }
        st_.mirror = !st_.mirror;
        ClearCounts();
        DrawView();
        break;
      case LabKey::Explain:
        // Each page clears the screen, so the view is rebuilt afterwards from the counts, which
        // the pages do not touch.
        Page(photons::pages::kDots);
        Page(photons::pages::kWhichHole);
        Page(photons::pages::kChance);
        DrawView();
        break;
      case LabKey::Quit: return Outcome::Quit;
      case LabKey::WiderHoles: Step(st_.spacing_step, +1); break;
      case LabKey::CloserHoles: Step(st_.spacing_step, -1); break;
      case LabKey::ShorterWave: Step(st_.wavelength_step, -1); break;
      case LabKey::LongerWave: Step(st_.wavelength_step, +1); break;
      case LabKey::None: break;
    }
    return Outcome::Done;
  }

 private:
  // The stream: photons at random times, kStreamRate a second on average,
  // until Enter; every other key does its work meanwhile.
  Outcome Stream() {
    // Each photon is due at its own time from the start of the stream; the
    // drawing's cost counts towards the wait.
    const long long start = ClockMs();
    // Kept in fractions of a millisecond and cut only for the comparison, so rounding does not add
    // up over a long stream.
    double due = 0;
    ShowStreaming(true);
    DeclareLabKeys();
    for (;;) {
      // The rate is per second and the clock in milliseconds, hence the division; the mean gap is
      // 1000 / kStreamRate ms.
      due += st_.chance.Gap(kStreamRate / 1000.0);
      for (long long now = ClockMs() - start; now < static_cast<long long>(due); now = ClockMs() - start) {
        // A key is looked for every 10 ms, so that the stream stops at once
        // (and a replay whose keys are used up stops waiting soon).
        Delay(static_cast<unsigned>(std::min<long long>(10, static_cast<long long>(due) - now)));
        if (KeyPressed()) {
          const LabKey key = ReadLabKey();
          // Caught here and not passed to Act, which would start a second stream inside this one.
          if (key == LabKey::Stream) {
            ShowStreaming(false);
            return Outcome::Done;
          }
          if (Act(key) == Outcome::Quit) return Outcome::Quit;
          // The key's work may have cleared the screen or declared other keys, so the streaming
          // line and the lab's keys are set again.
          ShowStreaming(true);
          DeclareLabKeys();
        }
      }
      SendPhoton();
    }
  }

  void Step(int& step, int by) {
    if (st_.mirror) return;
    const int next = std::clamp(step + by, 0, kLabSteps - 1);
    // At either end of the range the key changes nothing, so the photons gathered so far are kept.
    if (next == step) return;
    step = next;
    ClearCounts();
    DrawView();
  }

  void ClearCounts() {
    // The plate holds sent_ - caught_ photons, so the counters and both pictures must be emptied
    // together. Callers redraw the view afterwards.
    sent_ = caught_ = 0;
    plate_.Clear();
    histogram_.Clear();
  }

  void Page(std::span<const std::string_view> lines) {
    ClearDevice();
    ShowNotice(windows_, lines);
    DeclareKeys(" ", kKeySpace);
    for (;;) {
      const char ch = ReadKey();
      // A zero announces a special key whose code comes with the next ReadKey. Both are taken
      // here, or the code would later pass for an ordinary key.
      if (ch == 0) {
        if (IsLabGoOn(ReadKey(), true)) break;
      } else if (IsLabGoOn(ch, false)) {
        break;
      }
    }
    ClearDevice();
  }

  // ---- drawing ----

  static int Ink() { return DisplayClass() == 1 ? kCgaColour3 : Yellow; }
  static int Label() { return DisplayClass() == 1 ? kCgaColour1 : White; }

  void Text(int x, int y, std::string_view s) const {
    SetTextStyle(DefaultFont, HorizDir, 1);
    SetTextJustify(LeftText, TopText);
    // Changes the current colour, so drawing code sets its own again after a label.
    SetColor(Label());
    OutTextXY(x, y, s);
  }
  // A line of text that changes: its row cleared first.
  void StatusLine(int row, std::string_view s) const {
    const int y = status_y_ + row * 10;
    // Clears the full width of the status area, so a shorter text leaves nothing of a longer one
    // behind.
    ClearBox(0, y, status_right_, y + 8);
    Text(4, y, s);
  }

  void DrawView() {
    ClearDevice();
    // Line style and write mode are set afresh because other drawing may have left different ones.
    SetLineStyle(SolidLn, 0, NormWidth);
    SetWriteMode(CopyPut);
    if (st_.mirror) DrawMirror();
    else DrawTwoHoles();
    Status();
  }

  void DrawTwoHoles() {
    const int w = GetMaxX() + 1, h = GetMaxY() + 1;
    // From the bottom up: two key lines, three status lines, the plate.
    status_y_ = h - 50;
    status_right_ = GetMaxX();
    const int top = Round(h * 0.09), bottom = status_y_ - 6;
    const int wall = WallAt(w), plate_left = PlateAt(w), plate_right = Round(w * 0.52);
    const int yc = (top + bottom) / 2;
    // Must be set before Holes() is called below, which computes the pattern for this height.
    plate_height_ = bottom - top;
    plate_.Place(plate_left, top, plate_right - plate_left, plate_height_, DisplayClass() == 1 ? 1 : 2);
    const TwoHoles holes = Holes();
    Text(4, 2, Said("label: photon lab", "PHOTON BY PHOTON: TWO HOLES"));

    // The laser and its beam to the wall.
    SetColor(Ink());
    const int lh = std::max(3, Round(h * 0.02));
    Rectangle(Round(w * 0.03), yc - lh, Round(w * 0.13), yc + lh);
    Line(Round(w * 0.13), yc, wall - 1, yc);
    Text(Round(w * 0.03), yc + lh + 4, Said("label: photon lab", "LASER"));

    // The wall, open at the two holes.
    const int half_gap = std::max(1, Round(holes.hole_width / 2));
    // Both holes lie the same rounded distance from the beam's row, so the drawing stays
    // symmetrical.
    const int upper = yc - Round(holes.spacing / 2), lower = yc + Round(holes.spacing / 2);
    SetColor(Ink());
    // Three pieces of wall leave 2 * half_gap + 1 rows open at each hole, three rows at the
    // smallest gap.
    Line(wall, top, wall, upper - half_gap - 1);
    Line(wall, upper + half_gap + 1, wall, lower - half_gap - 1);
    Line(wall, lower + half_gap + 1, wall, bottom);
    if (st_.counter_in) {
      // The counter, just behind the lower hole.
      const int cw = std::max(4, Round(w * 0.025)), ch = std::max(3, half_gap + 2);
      SetFillStyle(SolidFill, DisplayClass() == 1 ? kCgaColour2 : LightRed);
      Bar(wall + 2, lower - ch, wall + 2 + cw, lower + ch);
    }

    SetColor(White);
    Rectangle(plate_left - 1, top - 1, plate_right, bottom);
    plate_.Draw();
    // Left out where the title leaves no room: on a screen 200 rows high top is 18.
    if (top >= 24) Text(plate_left, top - 12, Said("label: photon lab", "PLATE"));

    // The order matters: Place makes the bins, Predict fills in their chances, and Draw needs
    // both.
    histogram_.Place(Round(w * 0.60), GetMaxX() - 2, top, plate_height_);
    // With the counter in, the curve follows the envelope instead of the full intensity.
    histogram_.Predict([&](double y) { return st_.counter_in ? holes.Envelope(y) : holes.Intensity(y); });
    histogram_.Draw(st_.curve_shown);

    const bool narrow = DisplayClass() == 1;
    Text(4, GetMaxY() - 19, narrow ? Said("label: photon lab", "SPACE PHOTON  ENTER STREAM  T CURVE")
                                   : Said("label: photon lab", "SPACE ONE PHOTON   ENTER STREAM   T THEORY CURVE   C COUNTER"));
    Text(4, GetMaxY() - 9, narrow ? Said("label: photon lab", "C COUNTER S MIRROR E EXPLAIN Q QUIT")
                                  : Said("label: photon lab", "ARROWS: HOLES, WAVELENGTH   S MIRROR   E EXPLAIN   Q QUIT"));
  }

  void DrawMirror() {
    image(apparatus_, pictures_);
    const mirror::Scale sc = mirror::Scale::Now();
    const int cx = sc.rx(378), cy = sc.ry(307), half = sc.rx(48);
    // Half the plate's width measured in ring spacings, from the same scaled pixels as the
    // drawing; SendPhoton needs it to turn a landing place into a pixel.
    ring_half_ = static_cast<double>(half) / sc.rx(kRingSpacing);
    plate_.Place(cx - half, cy - half, 2 * half, 2 * half, 1);  // small: every pixel shows
    SetColor(White);
    Rectangle(cx - half - 1, cy - half - 1, cx + half, cy + half);
    plate_.Draw();
    if (st_.cell_on) {
      // The lower Pockels cell on the lower path, and its detector beside it.
      SetColor(LightRed);
      Rectangle(sc.rx(570), sc.ry(170), sc.rx(610), sc.ry(190));
      Line(sc.rx(570), sc.ry(180), sc.rx(540), sc.ry(180));
      SetFillStyle(SolidFill, LightRed);
      Bar(sc.rx(515), sc.ry(170), sc.rx(538), sc.ry(190));
      Text(sc.rx(494), sc.ry(196), Said("label: photon lab", "DETECTOR"));
      Text(sc.rx(562), sc.ry(196), Said("label: photon lab", "CELL ON"));
    }
    Text(4, sc.ry(150), Said("label: photon lab", "PHOTON BY PHOTON: THE MIRROR"));
    status_y_ = sc.ry(170);
    // Status rows are cleared up to here, short of the detector and its label, which start at
    // column 494.
    status_right_ = sc.rx(460);
    Text(4, GetMaxY() - 29, Said("label: photon lab", "SPACE ONE PHOTON   ENTER STREAM   C THE LOWER POCKELS CELL"));
    Text(4, GetMaxY() - 19, Said("label: photon lab", "S TWO HOLES   E EXPLAIN   Q QUIT"));
  }

  TwoHoles Holes() const {
    const int w = GetMaxX() + 1;
    // Built anew on each call from the current steps, so no stored copy can fall behind a changed
    // setting.
    return TwoHoles(plate_height_, PlateAt(w) - WallAt(w), st_.spacing_step, st_.wavelength_step);
  }

  void Status() const {
    if (st_.mirror) {
      const long plate = sent_ - caught_;
      StatusLine(0, std::string(Said("label: photon lab", "PHOTONS ")) + std::to_string(sent_));
      StatusLine(1, std::string(Said("label: photon lab", "ON THE PLATE ")) + std::to_string(plate) + " (" + Percent(plate, sent_) + ")");
      StatusLine(2, st_.cell_on ? std::string(Said("label: photon lab", "AT THE DETECTOR ")) + std::to_string(caught_) + " (" + Percent(caught_, sent_) + ")"
                                : std::string(Said("label: photon lab", "CELL OFF: BOTH PATHS OPEN")));
      return;
    }
    const TwoHoles holes = Holes();
    // Whole tenths, so 7.26 bands become 73 before Tenths writes them.
    const long bands10 = std::lround(holes.Bands() * 10);
    std::string line = std::string(Said("label: photon lab", "PHOTONS ")) + std::to_string(sent_) + std::string(Said("label: photon lab", "  BANDS ")) + Tenths(bands10);
    StatusLine(0, line);
    // The 320-wide screen has 40 columns: there the wavelength is "WAVE".
    std::string second = std::string(Said("label: photon lab", "SPACING ")) + std::to_string(st_.spacing_step + 1) +
                         std::string(DisplayClass() == 1 ? Said("label: photon lab", "/5  WAVE ") : Said("label: photon lab", "/5  WAVELENGTH ")) +
                         std::to_string(st_.wavelength_step + 1) + "/5";
    if (st_.counter_in) {
      // On the 40-column screen a long count leaves no room for its share:
      // the count stays, the share goes.
      const std::string caught = std::string(Said("label: photon lab", "  CAUGHT ")) + std::to_string(caught_);
      const std::string share = " (" + Percent(caught_, sent_) + ")";
      // TextWidth measures the current font, which the StatusLine call above has just set; keep
      // that call first.
      const int columns = (status_right_ - 4) / TextWidth("M");
      // Counted in characters, since letters outside ASCII take more than one byte.
      const bool room = static_cast<int>(utf8::Length(second + caught + share)) <= columns;
      second += caught + (room ? share : std::string());
    }
    StatusLine(1, second);
  }

  // Uses the row below the ones Status writes, so the notice survives each photon. An empty text
  // clears it.
  void ShowStreaming(bool on) const { StatusLine(st_.mirror ? 3 : 2, on ? Said("label: photon lab", "STREAMING: ENTER STOPS IT") : std::string_view()); }

  void Click() const {
    Sound(kClickHz);
    Delay(kClickMs);
    NoSound();
  }

  void SendPhoton() {
    // Counted before the outcome is known, so sent_ is above zero when Status works out shares.
    ++sent_;
    if (st_.mirror) {
      // No value means that the photon went to the detector and leaves no dot.
      const std::optional<PlatePoint> p = RingLandingPlace(ring_half_, st_.cell_on, st_.chance);
      if (!p) {
        ++caught_;
        Click();
      } else {
        // Maps -ring_half_ to 0 and +ring_half_ to the full width; the centre, 0, falls on pixel
        // 48 of a plate 96 wide.
        const double px = (p->x / ring_half_ + 1) / 2 * plate_.width();
        const double py = (p->y / ring_half_ + 1) / 2 * plate_.height();
        // A place exactly on the far edge would give pixel 96 of 0 to 95, so it is held to the
        // last one.
        plate_.Hit(std::clamp(static_cast<int>(px), 0, plate_.width() - 1),
                   std::clamp(static_cast<int>(py), 0, plate_.height() - 1));
      }
      Status();
      return;
    }
    // The height is drawn first and the column after it. Another order or number of draws would
    // change the dots that a seed and key script give.
    const std::optional<double> y = LandingPlace(Holes(), st_.counter_in, st_.chance);
    if (!y) {
      ++caught_;
      Click();
    } else {
      // Shifts the origin from the plate's centre to its top: height 0 on 381 rows gives
      // floor(190.5) = 190.
      const int row = std::clamp(static_cast<int>(std::floor(*y + plate_height_ / 2.0)), 0, plate_height_ - 1);
      // The holes decide only the height, so the column is uniform over the plate's width.
      plate_.Hit(st_.chance.Below(plate_.width()), row);
      histogram_.Add(row);
    }
    Status();
  }

  PhotonLabState& st_;
  Apparatus& apparatus_;
  PageWindows& windows_;
  PhotonPictures& pictures_;
  Plate plate_;
  Histogram histogram_;
  int plate_height_ = 0, status_y_ = 0, status_right_ = 0;
  double ring_half_ = 1;
  long sent_ = 0, caught_ = 0;
};

}  // namespace

int HitColour(std::uint32_t hits, int display_class) {
  // The counts at which a pixel brightens, and its colours.
  constexpr std::uint32_t kStepAt[] = {1, 3, 9, 27};
  constexpr int kEgaSteps[] = {DarkGray, LightGray, Yellow, White};
  constexpr int kCgaSteps[] = {kCgaColour2, kCgaColour1, kCgaColour3};
  const std::span<const int> steps = display_class == 1 ? std::span<const int>(kCgaSteps) : kEgaSteps;
  int c = -1;
  // The last step reached wins: 10 hits pass 1, 3 and 9 and give the third colour. Display class 1
  // has three colours, so the step at 27 is not used there.
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (hits >= kStepAt[i]) c = steps[i];
  return c;
}

Outcome photonlab(PhotonLabState& state, long long seed, Apparatus& apparatus, PageWindows& windows,
                  PhotonPictures& pictures) {
  // Seeded at each entry, so the draws do not depend on earlier visits, although the settings in
  // state carry over.
  state.chance.Seed(static_cast<std::uint64_t>(seed));
  Lab lab(state, apparatus, windows, pictures);
  return lab.Run();
}

}  // namespace qm
