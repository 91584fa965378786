// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/raster.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace qm {
namespace {

// Draws lines, rectangles, fills, ellipses and images on a small Surface and compares the pixels
// with rules worked out in the tests, not with stored pictures. The fixture owns the surface;
// SetUp gives it this size, and many loops reset it between cases. Drawing calls return how many
// pixels they wrote, which equals the number of lit pixels only on a zeroed surface with a nonzero
// colour. Snapshots taken before and after show whether XOR drawing cancels itself and whether
// clipping changes what remains.
constexpr int kW = 64, kH = 48;

// Both ends belong to the line. They may lie off the surface and come in either order.
struct Seg {
  int x1, y1, x2, y2;
};

std::string Name(const Seg& s) {
  return "(" + std::to_string(s.x1) + "," + std::to_string(s.y1) + ")-(" + std::to_string(s.x2) +
         "," + std::to_string(s.y2) + ")";
}

// Lines in every octant, axis-parallel, diagonal, single pixel and reaching
// off the surface.
const Seg kSegs[] = {
    {5, 5, 40, 12},   {5, 12, 40, 5},   {10, 3, 17, 40},  {17, 3, 10, 40}, {3, 20, 60, 20},
    {30, 2, 30, 45},  {4, 4, 36, 36},   {4, 36, 36, 4},   {20, 20, 20, 20}, {2, 7, 61, 8},
    {-10, -5, 70, 50}, {50, -20, 10, 90}, {0, 0, 1, 0},   {0, 0, 1, 1},    {7, 9, 9, 10},
};

// Each bit stands for one step along the line, set for a drawn pixel; the first mask is a solid
// line.
const std::uint16_t kPatterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};

class RasterTest : public ::testing::Test {
 protected:
  void SetUp() override { s.reset(kW, kH); }

  // A background where every pixel differs from its neighbours.
  void Texture() {
    // A step right adds 7 and a step down adds 3, modulo 16, so neighbours cannot be equal: (0, 0)
    // holds 0, (1, 0) holds 7 and (0, 1) holds 3. Copy mode overwrites whatever was there, so no
    // reset is needed first.
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        s.plot(x, y, static_cast<std::uint8_t>((x * 7 + y * 3) & 15), CopyPut, s.bounds());
  }
  // Returns a copy by rows, with pixel (x, y) at y * kW + x. It reads kW * kH bytes, so the
  // surface must have that size when this is called.
  std::vector<std::uint8_t> Pixels() const { return {s.data(), s.data() + kW * kH}; }
  // Counts nonzero pixels, under the same condition on the size as Pixels. A pixel XORed twice
  // with one colour on black is back at 0 and is not counted.
  long Lit() const {
    long n = 0;
    for (int i = 0; i < kW * kH; ++i) n += s.data()[i] != 0;
    return n;
  }

  Surface s;
};

// The defaults give a thin solid pen in copy mode. The values fill Pen by position, so their order
// has to match its fields.
Pen MakePen(std::uint8_t color, int mode = CopyPut, std::uint16_t pattern = 0xFFFF,
            int thickness = NormWidth) {
  return {color, mode, pattern, thickness};
}

TEST_F(RasterTest, ResetSizesAndClears) {
  // The surface is filled first, so the zeros found later come from reset and not from a surface
  // that was still blank.
  s.fill(0, 0, kW - 1, kH - 1, 9, s.bounds());
  s.reset(20, 10);
  EXPECT_EQ(s.width(), 20);
  EXPECT_EQ(s.height(), 10);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(s.get(x, y), 0);
}

TEST_F(RasterTest, GetOutsideReadsZero) {
  // With every pixel at 5, a zero can only mean that the position was treated as outside.
  s.fill(0, 0, kW - 1, kH - 1, 5, s.bounds());
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {kW, 0}, {0, kH}, {-1000, 1000}})
    EXPECT_EQ(s.get(x, y), 0) << x << "," << y;
  EXPECT_EQ(s.get(kW - 1, kH - 1), 5);
}

TEST_F(RasterTest, PlotModesAndClip) {
  // The clip includes its last row and column, so x 20 is inside and x 21 is not. plot returns 1
  // for a pixel written and 0 for one refused.
  const Rect clip{10, 10, 20, 20};
  EXPECT_EQ(s.plot(10, 10, 6, CopyPut, clip), 1);
  EXPECT_EQ(s.plot(10, 10, 3, XORPut, clip), 1);
  EXPECT_EQ(s.get(10, 10), 6 ^ 3);
  EXPECT_EQ(s.plot(9, 10, 6, CopyPut, clip), 0);
  EXPECT_EQ(s.plot(21, 20, 6, CopyPut, clip), 0);
  EXPECT_EQ(s.plot(kW, 5, 6, CopyPut, {0, 0, 1000, 1000}), 0);  // clip beyond the surface
  // Both accepted plots hit the same pixel, which holds 6 ^ 3 = 5, so one pixel is lit.
  EXPECT_EQ(Lit(), 1);
}

// ---- Lines ----------------------------------------------------------------

TEST_F(RasterTest, LineIncludesBothEndsAndIsSameEitherWay) {
  for (const Seg& g : kSegs) {
    SCOPED_TRACE(Name(g));
    s.reset(kW, kH);
    const long n = s.line(g.x1, g.y1, g.x2, g.y2, MakePen(1), s.bounds());
    const auto forward = Pixels();
    s.reset(kW, kH);
    EXPECT_EQ(s.line(g.x2, g.y2, g.x1, g.y1, MakePen(1), s.bounds()), n);
    EXPECT_EQ(Pixels(), forward);
    // The count leaves out positions off the surface and does not count a pixel twice.
    EXPECT_EQ(n, Lit());
    for (auto [x, y] : {std::pair{g.x1, g.y1}, {g.x2, g.y2}}) {
      if (s.bounds().contains(x, y)) {
        EXPECT_EQ(s.get(x, y), 1);
      }
    }
  }
}

TEST_F(RasterTest, SolidLineHasOnePixelPerMajorStepWithinHalfAPixel) {
  for (const Seg& g : kSegs) {
    SCOPED_TRACE(Name(g));
    s.reset(kW, kH);
    s.line(g.x1, g.y1, g.x2, g.y2, MakePen(1), s.bounds());
    // The major axis is the one with the longer extent, and a tie counts as x. A line takes one
    // step per position on that axis.
    const bool xmajor = std::abs(g.x2 - g.x1) >= std::abs(g.y2 - g.y1);
    const double len = std::max(std::abs(g.x2 - g.x1), std::abs(g.y2 - g.y1));
    // Count per major coordinate and check the pixel lies on the ideal line.
    for (int u = 0; u < (xmajor ? kW : kH); ++u) {
      int count = 0;
      for (int v = 0; v < (xmajor ? kH : kW); ++v) {
        const int x = xmajor ? u : v, y = xmajor ? v : u;
        if (!s.get(x, y)) continue;
        ++count;
        // A single point has no length, and the division below would be 0 by 0.
        if (len > 0) {
          // The fraction of the way along the major axis. The divisor is a double, since an
          // integer division would drop the fraction.
          const double t = ((xmajor ? x - g.x1 : y - g.y1)) / (xmajor ? double(g.x2 - g.x1)
                                                                      : double(g.y2 - g.y1));
          // For (5,5)-(40,12) at x 10, t is 5/35 and the ideal y is 5 + 7/7 = 6, so the pixel must
          // be at y 6.
          const double ideal = xmajor ? g.y1 + t * (g.y2 - g.y1) : g.x1 + t * (g.x2 - g.x1);
          EXPECT_LE(std::fabs(v - ideal), 0.5) << x << "," << y;
        }
      }
      const int lo = std::min(xmajor ? g.x1 : g.y1, xmajor ? g.x2 : g.y2);
      const int hi = std::max(xmajor ? g.x1 : g.y1, xmajor ? g.x2 : g.y2);
      const bool on = u >= lo && u <= hi;
      // Off-surface minor positions may drop a pixel, never add one.
      EXPECT_LE(count, on ? 1 : 0) << u;
    }
  }
}

TEST_F(RasterTest, XorLineTwiceRestoresInEitherDirection) {
  Texture();
  const auto before = Pixels();
  for (std::uint16_t pattern : kPatterns)
    for (int thickness : {NormWidth, ThickWidth})
      for (const Seg& g : kSegs) {
        SCOPED_TRACE(Name(g) + " pattern " + std::to_string(pattern) + " thick " +
                     std::to_string(thickness));
        const Pen pen = MakePen(14, XORPut, pattern, thickness);
        // The line must really change the picture, or the comparison after the second drawing
        // would prove nothing.
        EXPECT_GT(s.line(g.x1, g.y1, g.x2, g.y2, pen, s.bounds()), 0);
        EXPECT_NE(Pixels(), before);
        // Drawing back from the other end cancels only if the pattern starts at the same end
        // whichever way the line is given.
        s.line(g.x2, g.y2, g.x1, g.y1, pen, s.bounds());
        // The surface is not reset between cases, so a leftover pixel would spoil the ones that
        // follow; the assertion ends the test there.
        ASSERT_EQ(Pixels(), before);
      }
}

// XOR onto black gives the copy picture only if no pixel was XORed twice.
TEST_F(RasterTest, XorLineWritesEachPixelOnce) {
  for (std::uint16_t pattern : kPatterns)
    for (int thickness : {NormWidth, ThickWidth})
      for (const Seg& g : kSegs) {
        SCOPED_TRACE(Name(g) + " thick " + std::to_string(thickness));
        s.reset(kW, kH);
        const long n = s.line(g.x1, g.y1, g.x2, g.y2, MakePen(9, CopyPut, pattern, thickness),
                              s.bounds());
        const auto copy = Pixels();
        s.reset(kW, kH);
        EXPECT_EQ(s.line(g.x1, g.y1, g.x2, g.y2, MakePen(9, XORPut, pattern, thickness),
                         s.bounds()),
                  n);
        EXPECT_EQ(Pixels(), copy);
        // A pixel hit twice would hold 9 ^ 9 = 0, so it would be absent here although it is lit in
        // the copy picture.
        EXPECT_EQ(Lit(), n);
      }
}

TEST_F(RasterTest, LineCopyModeOverwrites) {
  s.fill(0, 0, kW - 1, kH - 1, 7, s.bounds());
  s.line(0, 5, kW - 1, 5, MakePen(2), s.bounds());
  // The second line leaves the row at 2. With XOR the row would be back at 7.
  s.line(0, 5, kW - 1, 5, MakePen(2), s.bounds());
  for (int x = 0; x < kW; ++x) ASSERT_EQ(s.get(x, 5), 2);
  EXPECT_EQ(s.get(0, 4), 7);
}

// The highest bit of the pattern is the first step, shown as # when set. 0xFC78 is binary
// 1111110001111000, which reads as six on, three off, four on and three off.
struct PatternCase {
  std::uint16_t pattern;
  const char* rhythm;  // 16 steps from the left or top end
};

TEST_F(RasterTest, LinePatternsStepOneBitPerPixelFromTheLeftOrTopEnd) {
  const PatternCase cases[] = {{0xCCCC, "##..##..##..##.."},
                               {0xFC78, "######...####..."},
                               {0xF8F8, "#####...#####..."},
                               {0xFFFF, "################"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rhythm);
    // Forty steps are two whole runs of the 16-bit pattern and the first 8 steps of a third.
    const std::string expect = std::string(c.rhythm) + c.rhythm + std::string(c.rhythm).substr(0, 8);
    for (bool reversed : {false, true}) {
      s.reset(kW, kH);
      const Pen pen = MakePen(1, CopyPut, c.pattern);
      // Horizontal, vertical and a shallow slope: 40 steps each.
      if (reversed) {
        s.line(49, 2, 10, 2, pen, s.bounds());
        s.line(3, 44, 3, 5, pen, s.bounds());
        // Same pixels as the line from (10, 30) to (49, 20). The pattern has to start at x 10 in
        // both cases, although y is larger there.
        s.line(49, 20, 10, 30, pen, s.bounds());
      } else {
        s.line(10, 2, 49, 2, pen, s.bounds());
        s.line(3, 5, 3, 44, pen, s.bounds());
        s.line(10, 30, 49, 20, pen, s.bounds());
      }
      std::string h, v, d;
      for (int i = 0; i < 40; ++i) {
        h += s.get(10 + i, 2) ? '#' : '.';
        v += s.get(3, 5 + i) ? '#' : '.';
        bool any = false;
        // The sloping line has at most one pixel per column, so its rows are folded into one mark
        // for each x. The other two lines lie outside this block of columns and rows.
        for (int y = 19; y <= 31; ++y) any |= s.get(10 + i, y) != 0;
        d += any ? '#' : '.';
      }
      EXPECT_EQ(h, expect) << "reversed " << reversed;
      EXPECT_EQ(v, expect) << "reversed " << reversed;
      EXPECT_EQ(d, expect) << "reversed " << reversed;
    }
  }
}

TEST_F(RasterTest, ThickLineIsThreePixelsAcrossTheMinorAxis) {
  for (const Seg& g : {Seg{5, 20, 50, 20}, Seg{5, 10, 50, 30}, Seg{30, 5, 30, 40},
                       Seg{20, 5, 35, 40}, Seg{8, 8, 38, 38}}) {
    SCOPED_TRACE(Name(g));
    s.reset(kW, kH);
    const long n = s.line(g.x1, g.y1, g.x2, g.y2, MakePen(1, CopyPut, 0xFFFF, ThickWidth),
                          s.bounds());
    const bool xmajor = std::abs(g.x2 - g.x1) >= std::abs(g.y2 - g.y1);
    const int lo = std::min(xmajor ? g.x1 : g.y1, xmajor ? g.x2 : g.y2);
    const int hi = std::max(xmajor ? g.x1 : g.y1, xmajor ? g.x2 : g.y2);
    // The thickness adds nothing beyond the ends: (5,20)-(50,20) has 46 steps and 3 * 46 = 138
    // pixels.
    EXPECT_EQ(n, 3L * (hi - lo + 1));
    for (int u = lo; u <= hi; ++u) {
      std::vector<int> across;
      for (int v = 0; v < (xmajor ? kH : kW); ++v)
        if (xmajor ? s.get(u, v) : s.get(v, u)) across.push_back(v);
      // This has to hold before across[2] is read, so a wrong count ends the test.
      ASSERT_EQ(across.size(), 3u) << u;
      // Three different positions that span only 2 must be next to each other.
      EXPECT_EQ(across[2] - across[0], 2) << u;
    }
    // The thin line is the middle of the thick one.
    const auto thick = Pixels();
    s.reset(kW, kH);
    s.line(g.x1, g.y1, g.x2, g.y2, MakePen(1), s.bounds());
    for (int i = 0; i < kW * kH; ++i)
      if (s.data()[i]) {
        ASSERT_TRUE(thick[i]) << i;
      }
  }
}

struct ClipCase {
  Seg seg;
  Rect clip;
};

TEST_F(RasterTest, LineClippedKeepsExactlyTheUnclippedPixelsInside) {
  const ClipCase cases[] = {
      {{0, 0, 63, 47}, {10, 10, 30, 30}},      {{63, 3, 0, 44}, {20, 0, 40, 47}},
      {{5, 40, 60, 2}, {0, 0, 63, 20}},        {{-100, 24, 200, 24}, {0, 0, 63, 47}},
      {{32, -300, 32, 300}, {5, 5, 58, 42}},   {{-500, -400, 700, 520}, {11, 7, 50, 40}},
      {{2, 2, 60, 45}, {40, 40, 20, 20}},      {{2, 2, 60, 45}, {0, 0, 200, 200}},
      {{10, 20, 50, 21}, {0, 22, 63, 47}},  // entirely outside
  };
  for (const auto& c : cases) {
    for (int thickness : {NormWidth, ThickWidth}) {
      SCOPED_TRACE(Name(c.seg) + " thick " + std::to_string(thickness));
      // A dashed pen also tests the phase of the pattern: if clipping restarted the pattern at the
      // edge of the clip, the dashes would move against the full picture.
      const Pen pen = MakePen(4, CopyPut, 0xF8F8, thickness);
      s.reset(kW, kH);
      s.line(c.seg.x1, c.seg.y1, c.seg.x2, c.seg.y2, pen, s.bounds());
      // The same line drawn with only the surface as its limit serves as the reference.
      const auto full = Pixels();
      s.reset(kW, kH);
      const long n = s.line(c.seg.x1, c.seg.y1, c.seg.x2, c.seg.y2, pen, c.clip);
      long inside = 0;
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          // The clip (40,40)-(20,20) has its corners reversed and contains no pixel, so nothing
          // may be drawn for it. The clip up to 200 changes nothing, since the surface is the
          // smaller limit.
          const bool want = c.clip.contains(x, y) && full[y * kW + x];
          ASSERT_EQ(s.get(x, y) != 0, want) << x << "," << y;
          inside += want;
        }
      EXPECT_EQ(n, inside);
    }
  }
}

// ---- Rectangles -----------------------------------------------------------

struct Box {
  // Opposite corners in any order, both part of the box.
  int x1, y1, x2, y2;
};

// The same box is given from several corners. Others are a single column, a single row, a single
// pixel, one whose border lies wholly off the surface, and one that is the surface itself.
const Box kBoxes[] = {
    {5, 5, 40, 30}, {40, 30, 5, 5}, {40, 5, 5, 30}, {10, 10, 11, 11}, {10, 10, 12, 13},
    {20, 8, 20, 30}, {8, 20, 30, 20}, {15, 15, 15, 15}, {-5, -5, 70, 60}, {0, 0, 63, 47},
};

TEST_F(RasterTest, RectangleOutlineIsTheBorder) {
  for (const Box& b : kBoxes) {
    SCOPED_TRACE(std::to_string(b.x1) + "," + std::to_string(b.y1) + "," +
                 std::to_string(b.x2) + "," + std::to_string(b.y2));
    s.reset(kW, kH);
    const long n = s.rectangle(b.x1, b.y1, b.x2, b.y2, MakePen(3), s.bounds());
    const int x1 = std::min(b.x1, b.x2), x2 = std::max(b.x1, b.x2);
    const int y1 = std::min(b.y1, b.y2), y2 = std::max(b.y1, b.y2);
    long expected = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
        const bool edge = in && (x == x1 || x == x2 || y == y1 || y == y2);
        ASSERT_EQ(s.get(x, y), edge ? 3 : 0) << x << "," << y;
        // Each border pixel counts once, corners included, so the 2 by 2 box at (10, 10) gives 4
        // and not 8.
        expected += edge;
      }
    EXPECT_EQ(n, expected);
  }
}

TEST_F(RasterTest, ThickRectangleIsAThreePixelBand) {
  s.rectangle(10, 10, 30, 25, MakePen(3, CopyPut, 0xFFFF, ThickWidth), s.bounds());
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      // The band reaches one pixel to either side of the thin outline. The left side at x 10
      // covers 9 to 11, so the hole starts at x 12; the corners are filled square.
      const bool outer = x >= 9 && x <= 31 && y >= 9 && y <= 26;
      const bool inner = x >= 12 && x <= 28 && y >= 12 && y <= 23;
      ASSERT_EQ(s.get(x, y) != 0, outer && !inner) << x << "," << y;
    }
}

TEST_F(RasterTest, XorRectangleTwiceRestoresAndOnceShowsEveryCorner) {
  for (std::uint16_t pattern : {std::uint16_t{0xFFFF}, std::uint16_t{0xCCCC}})
    for (int thickness : {NormWidth, ThickWidth})
      for (const Box& b : kBoxes) {
        SCOPED_TRACE(std::to_string(b.x1) + "," + std::to_string(b.y1) + "," +
                     std::to_string(b.x2) + "," + std::to_string(b.y2) + " thick " +
                     std::to_string(thickness) + " pattern " + std::to_string(pattern));
        s.reset(kW, kH);
        const long n = s.rectangle(b.x1, b.y1, b.x2, b.y2,
                                   MakePen(12, CopyPut, pattern, thickness), s.bounds());
        const auto copy = Pixels();
        s.reset(kW, kH);
        // Two sides meet at each corner. Writing a corner for both would XOR it back to 0, and the
        // picture would differ from the copy.
        EXPECT_EQ(s.rectangle(b.x1, b.y1, b.x2, b.y2, MakePen(12, XORPut, pattern, thickness),
                              s.bounds()),
                  n);
        EXPECT_EQ(Pixels(), copy);
        // In a dashed outline a corner may fall on a gap, so the corners are tested only with the
        // solid pattern.
        if (pattern == 0xFFFF) {
          for (auto [x, y] : {std::pair{b.x1, b.y1}, {b.x1, b.y2}, {b.x2, b.y1}, {b.x2, b.y2}})
            if (s.bounds().contains(x, y)) {
              EXPECT_EQ(s.get(x, y), 12) << x << "," << y;
            }
        }

        Texture();
        const auto before = Pixels();
        const Pen pen = MakePen(12, XORPut, pattern, thickness);
        s.rectangle(b.x1, b.y1, b.x2, b.y2, pen, s.bounds());
        // The opposite corners are swapped, so the outline and its dashes must not depend on which
        // corner comes first.
        s.rectangle(b.x2, b.y2, b.x1, b.y1, pen, s.bounds());
        EXPECT_EQ(Pixels(), before);
      }
}

TEST_F(RasterTest, RectangleClipped) {
  const Rect clip{10, 10, 30, 30};
  const long n = s.rectangle(0, 20, 40, 40, MakePen(2), clip);
  // Top side from x 10 to 30, and the two vertical sides are cut off.
  EXPECT_EQ(n, 21);
  // Only row 20 crosses the clip; the sides at x 0 and 40 and the bottom at y 40 lie outside it.
  // That leaves 30 - 10 + 1 = 21 pixels.
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(s.get(x, 20), 2);
  EXPECT_EQ(Lit(), 21);
}

// ---- Fill -----------------------------------------------------------------

struct FillCase {
  Box box;
  Rect clip;
  Rect expect;  // filled area
};

TEST_F(RasterTest, FillCoversTheNormalisedBoxInsideClipAndSurface) {
  // The expected area is the box with its corners sorted, cut by both the clip and the surface.
  // The box from (50, 40) to (100, 100) ends at (63, 47), so it has 14 * 8 = 112 pixels.
  const FillCase cases[] = {
      {{5, 6, 20, 30}, {0, 0, 63, 47}, {5, 6, 20, 30}},
      {{20, 30, 5, 6}, {0, 0, 63, 47}, {5, 6, 20, 30}},
      {{-10, -10, 10, 10}, {0, 0, 63, 47}, {0, 0, 10, 10}},
      {{50, 40, 100, 100}, {0, 0, 1000, 1000}, {50, 40, 63, 47}},
      {{0, 0, 63, 47}, {10, 12, 20, 22}, {10, 12, 20, 22}},
      {{15, 15, 40, 40}, {10, 10, 30, 30}, {15, 15, 30, 30}},
      {{15, 15, 40, 40}, {41, 0, 63, 47}, {}},
      {{7, 7, 7, 7}, {0, 0, 63, 47}, {7, 7, 7, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.box.x1) + "," + std::to_string(c.box.y1));
    s.reset(kW, kH);
    const long n = s.fill(c.box.x1, c.box.y1, c.box.x2, c.box.y2, 14, c.clip);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) ASSERT_EQ(s.get(x, y), c.expect.contains(x, y) ? 14 : 0);
    // The row whose box misses the clip expects a default Rect, which has to count as empty: it
    // contains no pixel, and x2 below x1 makes the area 0.
    const long area = c.expect.x2 < c.expect.x1
                          ? 0
                          : long(c.expect.x2 - c.expect.x1 + 1) * (c.expect.y2 - c.expect.y1 + 1);
    EXPECT_EQ(n, area);
  }
}

// ---- Ellipses -------------------------------------------------------------

struct Radii {
  int rx, ry;
};

// Circles, flat and tall shapes, and zero radii. The largest still fits around the centre of the
// enlarged surface with a thick pen.
const Radii kRadii[] = {{0, 0}, {1, 1}, {2, 2}, {5, 5}, {20, 20}, {12, 3}, {3, 12},
                        {25, 1}, {1, 18}, {0, 6}, {6, 0}, {22, 15}, {30, 22}};

TEST_F(RasterTest, EllipseIsSymmetricAboutBothAxes) {
  for (const Radii& r : kRadii)
    for (int thickness : {NormWidth, ThickWidth}) {
      SCOPED_TRACE(std::to_string(r.rx) + "x" + std::to_string(r.ry));
      s.reset(kW + 1, kH + 1);  // odd size: the centre is the middle pixel
      // The surface is 65 by 49, so the centre is (32, 24). Mirroring by 2 * cx - x takes column 0
      // to column 64 and stays on the surface.
      const int cx = kW / 2, cy = kH / 2;
      s.ellipse(cx, cy, r.rx, r.ry, MakePen(1, CopyPut, 0xFFFF, thickness), s.bounds());
      for (int y = 0; y <= kH; ++y)
        for (int x = 0; x <= kW; ++x) {
          ASSERT_EQ(s.get(x, y), s.get(2 * cx - x, y)) << x << "," << y;
          ASSERT_EQ(s.get(x, y), s.get(x, 2 * cy - y)) << x << "," << y;
        }
      // The outline reaches the four extremes and goes no further.
      EXPECT_EQ(s.get(cx + r.rx, cy), 1);
      EXPECT_EQ(s.get(cx, cy - r.ry), 1);
      // A thick pen reaches one pixel beyond the radius, a thin one ends at it.
      const int t = thickness == ThickWidth ? 1 : 0;
      for (int y = 0; y <= kH; ++y)
        for (int x = 0; x <= kW; ++x)
          if (s.get(x, y)) {
            ASSERT_LE(std::abs(x - cx), r.rx + t);
            ASSERT_LE(std::abs(y - cy), r.ry + t);
          }
    }
}

TEST_F(RasterTest, CirclePixelsLieWithinHalfAPixelOfTheRadius) {
  for (int r = 0; r <= 120; ++r) {
    // The centre at r + 2 leaves two free pixels on every side, so the surface cuts nothing off.
    // For r 120 the side is 245 and the circle spans 2 to 242.
    s.reset(2 * r + 5, 2 * r + 5);
    const int c = r + 2;
    const long n = s.ellipse(c, c, r, r, MakePen(1), s.bounds());
    // The surface no longer has the size that Lit assumes, so the lit pixels are counted here.
    long lit = 0;
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x)
        if (s.get(x, y)) {
          ++lit;
          ASSERT_LE(std::fabs(std::hypot(x - c, y - c) - r), 0.5) << "r " << r;
          // Swapping the two distances from the centre mirrors the pixel across the diagonal.
          ASSERT_EQ(s.get(c + (y - c), c + (x - c)), 1) << "r " << r;  // diagonal symmetry
        }
    EXPECT_EQ(n, lit);
    if (r == 0) {
      EXPECT_EQ(n, 1);
    }
  }
}

// Each pixel is within half a pixel of the ideal curve along x or along y.
TEST_F(RasterTest, EllipsePixelsLieWithinHalfAPixelOfTheCurve) {
  for (const Radii& r : kRadii) {
    SCOPED_TRACE(std::to_string(r.rx) + "x" + std::to_string(r.ry));
    s.reset(kW + 1, kH + 1);
    const int cx = kW / 2, cy = kH / 2;
    s.ellipse(cx, cy, r.rx, r.ry, MakePen(1), s.bounds());
    for (int y = 0; y <= kH; ++y)
      for (int x = 0; x <= kW; ++x) {
        if (!s.get(x, y)) continue;
        // The curve is symmetric, so every pixel can be folded into one quadrant and measured
        // there.
        const double ax = std::abs(x - cx), ay = std::abs(y - cy);
        double best = 1e9;
        if (ax <= r.rx) {
          // The height of the curve above this x. For radii 5 and 5 at ax 3 it is 5 * sqrt(1 -
          // 9/25) = 4. With rx 0 the curve is an upright line, and any height up to ry lies on it.
          const double yc = r.rx ? r.ry * std::sqrt(1 - ax * ax / (double(r.rx) * r.rx)) : r.ry;
          best = std::min(best, r.rx ? std::fabs(ay - yc) : std::max(0.0, ay - yc));
        }
        if (ay <= r.ry) {
          const double xc = r.ry ? r.rx * std::sqrt(1 - ay * ay / (double(r.ry) * r.ry)) : r.rx;
          // The smaller distance counts. Where the curve is steep, a pixel can be far off along y
          // and still be close along x.
          best = std::min(best, r.ry ? std::fabs(ax - xc) : std::max(0.0, ax - xc));
        }
        ASSERT_LE(best, 0.5) << x - cx << "," << y - cy;
      }
  }
}

// Pixels reachable from (x, y) over pixels that are lit (or unlit), through
// 4- or 8-neighbours.
long Flood(const Surface& s, int x, int y, bool lit, bool diagonal) {
  // Marks the pixels already counted, so that one reached from several neighbours adds 1 and the
  // search comes to an end.
  std::vector<char> seen(static_cast<std::size_t>(s.width() * s.height()), 0);
  std::vector<std::pair<int, int>> todo{{x, y}};
  long n = 0;
  while (!todo.empty()) {
    auto [px, py] = todo.back();
    todo.pop_back();
    // The bounds test comes first because the index into seen is valid only for pixels on the
    // surface. Neighbours are pushed unchecked and sorted out here.
    if (!s.bounds().contains(px, py) || seen[py * s.width() + px]) continue;
    // A start pixel of the wrong kind ends the search with a count of 0.
    if ((s.get(px, py) != 0) != lit) continue;
    seen[py * s.width() + px] = 1;
    ++n;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if ((dx || dy) && (diagonal || !(dx && dy))) todo.emplace_back(px + dx, py + dy);
  }
  return n;
}

// No gaps, in particular where the algorithm changes from stepping in x to
// stepping in y: the outline is one piece and shuts the centre in.
TEST_F(RasterTest, EllipseOutlineIsClosed) {
  for (const Radii& r : kRadii) {
    // With a zero radius the shape is a line or a point and has no inside to shut in.
    if (r.rx == 0 || r.ry == 0) continue;
    SCOPED_TRACE(std::to_string(r.rx) + "x" + std::to_string(r.ry));
    s.reset(kW + 1, kH + 1);
    const int cx = kW / 2, cy = kH / 2;
    const long n = s.ellipse(cx, cy, r.rx, r.ry, MakePen(1), s.bounds());
    // Lit pixels may join at a corner, so this search also steps diagonally. Reaching all n from
    // the top pixel means the outline is one piece.
    EXPECT_EQ(Flood(s, cx, cy - r.ry, true, true), n);
    // The background is searched without diagonal steps, which could slip between two outline
    // pixels that touch at a corner. If the outline had a gap, both searches would cover the same
    // region and the sum would exceed the 65 * 49 = 3185 pixels.
    EXPECT_EQ(Flood(s, cx, cy, false, false) + Flood(s, 0, 0, false, false) + n,
              long(s.width()) * s.height());
  }
}

TEST_F(RasterTest, DegenerateEllipsesAreLines) {
  s.ellipse(30, 20, 0, 6, MakePen(1), s.bounds());
  // A radius of 6 reaches 6 pixels to each side of the centre: 2 * 6 + 1 = 13.
  EXPECT_EQ(Lit(), 13);
  for (int y = 14; y <= 26; ++y) EXPECT_EQ(s.get(30, y), 1);
  s.reset(kW, kH);
  s.ellipse(30, 20, 7, 0, MakePen(1), s.bounds());
  EXPECT_EQ(Lit(), 15);
  for (int x = 23; x <= 37; ++x) EXPECT_EQ(s.get(x, 20), 1);
}

TEST_F(RasterTest, XorEllipseWritesEachPixelOnceAndTwiceRestores) {
  for (const Radii& r : kRadii)
    for (int thickness : {NormWidth, ThickWidth}) {
      SCOPED_TRACE(std::to_string(r.rx) + "x" + std::to_string(r.ry) + " thick " +
                   std::to_string(thickness));
      s.reset(kW, kH);
      const long n =
          s.ellipse(31, 23, r.rx, r.ry, MakePen(5, CopyPut, 0xCCCC, thickness), s.bounds());
      const auto copy = Pixels();
      s.reset(kW, kH);
      EXPECT_EQ(s.ellipse(31, 23, r.rx, r.ry, MakePen(5, XORPut, 0xCCCC, thickness), s.bounds()),
                n);
      EXPECT_EQ(Pixels(), copy);
      // A pixel shared by two arcs and XORed for both would be back at 0, so fewer than n would be
      // lit.
      EXPECT_EQ(Lit(), n);

      Texture();
      const auto before = Pixels();
      s.ellipse(31, 23, r.rx, r.ry, MakePen(5, XORPut, 0xFFFF, thickness), s.bounds());
      s.ellipse(31, 23, r.rx, r.ry, MakePen(5, XORPut, 0xFFFF, thickness), s.bounds());
      EXPECT_EQ(Pixels(), before);
    }
}

TEST_F(RasterTest, EllipseClipped) {
  s.ellipse(31, 23, 20, 20, MakePen(1), s.bounds());
  const auto full = Pixels();
  s.reset(kW, kH);
  // The edges run through the centre and are included, so the pixels straight above the centre and
  // straight to its right stay.
  const Rect clip{31, 0, 63, 23};  // the upper right quarter
  const long n = s.ellipse(31, 23, 20, 20, MakePen(1), clip);
  long want = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool on = clip.contains(x, y) && full[y * kW + x];
      ASSERT_EQ(s.get(x, y) != 0, on);
      want += on;
    }
  EXPECT_EQ(n, want);
  // Centred off the surface: only the part inside is drawn.
  s.reset(kW, kH);
  // Radius 30 around (-10, -10) reaches onto the surface near its corner. Around (-100, -100) it
  // ends at -70, so nothing is written.
  EXPECT_GT(s.ellipse(-10, -10, 30, 30, MakePen(1), s.bounds()), 0);
  EXPECT_EQ(s.ellipse(-100, -100, 30, 30, MakePen(1), s.bounds()), 0);
}

// ---- Images ---------------------------------------------------------------

TEST_F(RasterTest, GetImageNormalisesCornersAndReadsZeroOutside) {
  Texture();
  // The block covers x 50 to 70 and y 40 to 55, which is 21 by 16. The surface ends at (63, 47),
  // so the columns and rows beyond it must read as 0.
  const ImageBlock a = s.get_image(50, 40, 70, 55);
  const ImageBlock b = s.get_image(70, 55, 50, 40);
  ASSERT_EQ(a.width(), 21);
  ASSERT_EQ(a.height(), 16);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      EXPECT_EQ(a.at(x, y), s.get(50 + x, 40 + y));
      EXPECT_EQ(b.at(x, y), a.at(x, y));
    }
  const ImageBlock one = s.get_image(3, 4, 3, 4);
  ASSERT_EQ(one.width(), 1);
  EXPECT_EQ(one.at(0, 0), s.get(3, 4));
}

TEST_F(RasterTest, ImageRoundTripCopyAndXor) {
  // A shape on a non-empty background.
  Texture();
  // The cleared patch is smaller than the block saved below, so the block holds zeros, the ellipse
  // and a rim of texture.
  s.fill(12, 8, 30, 20, 0, s.bounds());
  s.ellipse(21, 14, 8, 5, MakePen(14), s.bounds());
  const auto scene = Pixels();
  const ImageBlock img = s.get_image(10, 6, 34, 24);

  // Copy back after clearing restores the scene.
  s.fill(0, 0, kW - 1, kH - 1, 1, s.bounds());
  EXPECT_EQ(s.put_image(10, 6, img, CopyPut, s.bounds()), 25L * 19);
  for (int y = 6; y <= 24; ++y)
    for (int x = 10; x <= 34; ++x) ASSERT_EQ(s.get(x, y), scene[y * kW + x]);

  // XOR at the place it came from clears the rectangle to 0.
  s.reset(kW, kH);
  Texture();
  s.fill(12, 8, 30, 20, 0, s.bounds());
  // The scene is built again exactly as it was saved, so each pixel meets its own value and v ^ v
  // is 0.
  s.ellipse(21, 14, 8, 5, MakePen(14), s.bounds());
  s.put_image(10, 6, img, XORPut, s.bounds());
  for (int y = 6; y <= 24; ++y)
    for (int x = 10; x <= 34; ++x) ASSERT_EQ(s.get(x, y), 0);

  // XOR twice anywhere restores, including over the edges of the surface.
  s.reset(kW, kH);
  Texture();
  const auto before = Pixels();
  // The block is 25 by 19. At (50, 40) it runs over the right and bottom edges, at (-7, -3) over
  // the left and top ones.
  for (auto [x, y] : {std::pair{3, 4}, {50, 40}, {-7, -3}}) {
    s.put_image(x, y, img, XORPut, s.bounds());
    EXPECT_NE(Pixels(), before);
    s.put_image(x, y, img, XORPut, s.bounds());
    EXPECT_EQ(Pixels(), before) << x << "," << y;
  }
}

struct ModeCase {
  int mode;
  // The destination comes first. The entries are lambdas without captures, which convert to this
  // plain function pointer.
  int (*op)(int dst, int src);
};

TEST_F(RasterTest, PutImageModesCombinePixels) {
  const ModeCase cases[] = {
      {CopyPut, [](int, int s) { return s; }},
      {XORPut, [](int d, int s) { return d ^ s; }},
      {OrPut, [](int d, int s) { return d | s; }},
      {AndPut, [](int d, int s) { return d & s; }},
      {NotPut, [](int, int s) { return ~s & 15; }},
  };
  // Every source value against every destination value.
  std::vector<std::uint8_t> src(16 * 16);
  // Column x of the block holds colour x. With row y of the destination holding y, the 256 pixels
  // cover every pair of 4-bit values once.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) src[y * 16 + x] = static_cast<std::uint8_t>(x);
  const ImageBlock img(16, 16, src);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    s.reset(kW, kH);
    for (int y = 0; y < 16; ++y) s.fill(0, 20 + y, kW - 1, 20 + y, static_cast<std::uint8_t>(y),
                                        s.bounds());
    EXPECT_EQ(s.put_image(5, 20, img, c.mode, s.bounds()), 256);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_EQ(s.get(5 + x, 20 + y), c.op(y, x)) << x << "," << y;
    EXPECT_EQ(s.get(4, 21), 1);  // neighbours of the block untouched
    EXPECT_EQ(s.get(21, 21), 1);
  }
}

TEST_F(RasterTest, PutImagePartlyOutsideDrawsTheRest) {
  std::vector<std::uint8_t> src(10 * 6);
  // The values run from 1 to 15 and repeat, without 0, so a pixel that was drawn can be told from
  // the blank surface.
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(1 + i % 15);
  const ImageBlock img(10, 6, src);
  struct Case {
    int x, y;
    Rect clip;
  };
  // At (-4, -2) the last 6 columns and 4 rows of the block remain, 24 pixels. The block at (100,
  // 100) leaves none, and a clip up to 1000 is still limited by the surface.
  const Case cases[] = {
      {-4, -2, {0, 0, kW - 1, kH - 1}}, {58, 44, {0, 0, kW - 1, kH - 1}},
      {15, 15, {18, 17, 40, 40}},       {15, 15, {0, 0, 20, 18}},
      {30, 30, {0, 0, 1000, 1000}},     {100, 100, {0, 0, kW - 1, kH - 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    s.reset(kW, kH);
    const long n = s.put_image(c.x, c.y, img, CopyPut, c.clip);
    long want = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // The block's right and bottom limits are exclusive here, as they are position plus size,
        // while the clip includes its own.
        const bool in = c.clip.contains(x, y) && x >= c.x && x < c.x + 10 && y >= c.y &&
                        y < c.y + 6;
        ASSERT_EQ(s.get(x, y), in ? img.at(x - c.x, y - c.y) : 0) << x << "," << y;
        want += in;
      }
    EXPECT_EQ(n, want);
  }
  // An ImageBlock without pixels is accepted and draws nothing.
  EXPECT_EQ(s.put_image(0, 0, ImageBlock(), XORPut, s.bounds()), 0);
}

}  // namespace
}  // namespace qm
