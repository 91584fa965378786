// SPDX-License-Identifier: GPL-3.0-or-later
// The BGI-style operations as the program relies on them: modes and
// detection, viewports, colours, write modes, images, the trace and the clock.
#include <gtest/gtest.h>

#include "platform/crt.h"
#include "platform/graph.h"
#include "tests/rig.h"

namespace qm::test {
namespace {

// Each test builds a Rig for one display adapter, hands rig.run a lambda that makes the graphics
// calls, and checks the outcome once run has returned. Results leave the lambda through locals
// captured by reference, or are read from rig as pixels, a frame or the list of traced calls.
// Drawing needs an active mode, so a lambda that draws enters one first, unless it tests the error
// or goes on from an earlier run on the same rig.
struct DetectCase {
  Adapter adapter;
  int driver, mode;
};

TEST(Detection, FindsTheAdapterAndItsHighestMode) {
  for (const DetectCase& c : {DetectCase{Adapter::VGA, VGA, VGAHi}, DetectCase{Adapter::EGA, EGA, EGAHi},
                              DetectCase{Adapter::CGA, CGA, 4}, DetectCase{Adapter::Herc, HercMono, 0},
                              DetectCase{Adapter::None, grNotDetected, 0}}) {
    Rig rig("", c.adapter);
    // None of the expected values is -99, so a result that the calls leave unwritten fails the
    // comparison.
    int driver = -99, mode = -99, result = -99;
    rig.run([&] {
      DetectGraph(driver, mode);
      result = GraphResult();
    });
    EXPECT_EQ(driver, c.driver);
    EXPECT_EQ(mode, c.mode);
    // Only a missing adapter counts as an error here. Hercules is detected with grOk, although
    // InitGraph refuses that driver in the next test.
    EXPECT_EQ(result, c.adapter == Adapter::None ? grNotDetected : grOk);
  }
}

struct ModeCase {
  Adapter adapter;
  int driver, mode;
  int result, maxx, maxy;
};

TEST(InitGraph, EntersTheRequestedModeOrFails) {
  // A VGA adapter also runs the EGA and CGA drivers, but a CGA adapter asked for VGA gives
  // grNotDetected. A driver that fits with a mode it lacks, such as CGA mode 7, gives
  // grInvalidMode instead.
  const ModeCase cases[] = {
      {Adapter::VGA, VGA, VGAHi, grOk, 639, 479},
      {Adapter::EGA, EGA, 2, grOk, 639, 349},  // EGAHi stands in for mode 2
      {Adapter::VGA, EGA, 2, grOk, 639, 349},
      {Adapter::CGA, CGA, CGAC0, grOk, 319, 199},
      {Adapter::VGA, CGA, CGAC0, grOk, 319, 199},
      {Adapter::CGA, VGA, VGAHi, grNotDetected, -1, -1},
      {Adapter::CGA, CGA, 7, grInvalidMode, -1, -1},
      {Adapter::None, VGA, VGAHi, grNotDetected, -1, -1},
      {Adapter::Herc, HercMono, 0, grInvalidDriver, -1, -1},
  };
  for (const ModeCase& c : cases) {
    Rig rig("", c.adapter);
    int result = 0, maxx = 0, maxy = 0;
    rig.run([&] {
      // The case is const, so InitGraph gets local variables of its own.
      int d = c.driver, m = c.mode;
      InitGraph(d, m, "");
      // The result is read before the size queries so that it belongs to InitGraph. In the refused
      // rows no mode is active, and both queries give -1.
      result = GraphResult();
      maxx = GetMaxX();
      maxy = GetMaxY();
    });
    EXPECT_EQ(result, c.result) << c.driver << "/" << c.mode;
    EXPECT_EQ(maxx, c.maxx);
    EXPECT_EQ(maxy, c.maxy);
  }
}

TEST(GraphResult, ReadingClearsIt) {
  Rig rig;
  std::vector<int> seen;
  rig.run([&] {
    Line(0, 0, 1, 1);  // before InitGraph
    // The first read returns the pending error and resets it, so the second read of each pair has
    // to give grOk.
    seen.push_back(GraphResult());
    seen.push_back(GraphResult());
    EnterGraphics(VGA, VGAHi);
    SetViewPort(10, 10, 5, 5, true);  // inverted corners are refused
    seen.push_back(GraphResult());
    seen.push_back(GraphResult());
  });
  EXPECT_EQ(seen, (std::vector<int>{grNoInitGraph, grOk, grError, grOk}));
}

TEST(Viewport, CoordinatesAreRelativeAndClipped) {
  Rig rig;
  rig.run([] {
    EnterGraphics(VGA, VGAHi);
    // Both corners belong to the viewport, so it is 10 by 10 pixels and local coordinates run from
    // 0 to 9. Local (9, 9) is surface pixel (109, 59).
    SetViewPort(100, 50, 109, 59, true);
    PutPixel(0, 0, 14);
    PutPixel(-1, 0, 14);   // left of the viewport
    PutPixel(10, 9, 14);   // right of it
    SetColor(4);
    // Unclipped, this would cover x 95 to 120 on surface row 55; only 100 to 109 may be written.
    Line(-5, 5, 20, 5);    // crosses both side edges
    SetFillStyle(SolidFill, 2);
    Bar(8, 8, 30, 30);     // partly outside
    // This erases only what lies inside the viewport. Any pixel that an earlier call let slip
    // outside stays lit and is found by the scan below.
    ClearViewPort();
    PutPixel(9, 9, 3);
  });
  const Surface& s = rig.runtime.surface();
  EXPECT_EQ(s.get(99, 50), 0);
  EXPECT_EQ(s.get(110, 59), 0);
  EXPECT_EQ(s.get(100, 55), 0);  // cleared by ClearViewPort
  EXPECT_EQ(s.get(109, 59), 3);
  // Nothing outside the viewport was touched.
  long outside = 0;
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      if (!(x >= 100 && x <= 109 && y >= 50 && y <= 59) && s.get(x, y) != 0) ++outside;
  EXPECT_EQ(outside, 0);
}

TEST(Viewport, ClearViewPortLeavesTheRestAndClearDeviceAll) {
  Rig rig;
  rig.run([] {
    EnterGraphics(VGA, VGAHi);
    SetFillStyle(SolidFill, 5);
    Bar(0, 0, 639, 479);
    SetViewPort(10, 10, 19, 19, true);
    ClearViewPort();
  });
  const Surface& s = rig.runtime.surface();
  EXPECT_EQ(s.get(10, 10), 0);
  EXPECT_EQ(s.get(19, 19), 0);
  EXPECT_EQ(s.get(9, 10), 5);
  EXPECT_EQ(s.get(20, 19), 5);
  // The second run continues on the same runtime, with the mode and the small viewport still set.
  // Pixel (9, 10) lies outside that viewport, so its change from 5 to 0 shows that ClearDevice
  // ignores the viewport.
  rig.run([] { ClearDevice(); });
  EXPECT_EQ(s.get(9, 10), 0);
}

struct MaskCase {
  Adapter adapter;
  int driver, mode, color, pixel;
};

// A colour keeps only the bits that a pixel has in the mode. CGA has two, so 14 (binary 1110)
// becomes 2 and 15 becomes 3; VGA has four, so 17 (binary 10001) becomes 1.
TEST(Colours, AreMaskedToTheMode) {
  for (const MaskCase& c : {MaskCase{Adapter::CGA, CGA, CGAC0, 14, 2}, MaskCase{Adapter::CGA, CGA, CGAC0, 15, 3},
                            MaskCase{Adapter::CGA, CGA, CGAC0, 3, 3}, MaskCase{Adapter::VGA, VGA, VGAHi, 14, 14},
                            MaskCase{Adapter::VGA, VGA, VGAHi, 17, 1}}) {
    Rig rig("", c.adapter);
    rig.run([&] {
      EnterGraphics(c.driver, c.mode);
      SetColor(c.color);
      // A line of no length still draws one pixel. It takes its colour from SetColor, while
      // PutPixel gets the colour as an argument, so both ways in are tested for masking.
      Line(0, 0, 0, 0);
      PutPixel(1, 0, c.color);
    });
    EXPECT_EQ(rig.runtime.surface().get(0, 0), c.pixel) << c.color;
    EXPECT_EQ(rig.runtime.surface().get(1, 0), c.pixel) << c.color;
  }
}

TEST(Colours, BackgroundIsPixelZeroAndColourOneLooksTheSame) {
  Rig rig;
  rig.run([] {
    EnterGraphics(VGA, VGAHi);
    // This changes how pixel value 0 is shown, not the stored values, so pixels of value 0 and
    // value 1 now look alike.
    SetBkColor(1);
    PutPixel(0, 0, 1);
    SetWriteMode(XORPut);
    SetColor(14);
    Line(0, 0, 1, 0);  // over colour 1 and over the background
  });
  const Frame f = rig.runtime.frame();
  EXPECT_EQ(f.rgb[0], 0x0000AAu);
  EXPECT_EQ(f.rgb[1], 0x0000AAu);
  EXPECT_EQ(rig.runtime.surface().get(0, 0), 1 ^ 14);
  EXPECT_EQ(rig.runtime.surface().get(1, 0), 14);
  // The XOR works on stored values: 1 becomes 15 and 0 becomes 14. Two pixels that looked the same
  // before the line therefore differ after it.
  EXPECT_NE(f.color_of(0, 0), f.color_of(1, 0));
}

TEST(Colours, CgaPaletteZeroShowsGreenRedYellowOverTheBackground) {
  Rig rig("", Adapter::CGA);
  rig.run([] {
    EnterGraphics(CGA, CGAC0);
    SetBkColor(1);
  });
  const Frame f = rig.runtime.frame();
  // Entry 0 follows SetBkColor, while entries 1 to 3 keep the colours of the palette.
  EXPECT_EQ(f.rgb[0], 0x0000AAu);
  EXPECT_EQ(f.rgb[1], 0x55FF55u);
  EXPECT_EQ(f.rgb[2], 0xFF5555u);
  EXPECT_EQ(f.rgb[3], 0xFFFF55u);
}

TEST(WriteMode, XorTwiceRestoresLinesAndRectangles) {
  Rig rig;
  std::vector<std::uint8_t> before, after;
  rig.run([&] {
    EnterGraphics(VGA, VGAHi);
    SetFillStyle(SolidFill, 9);
    Bar(20, 20, 200, 120);
    // The surface is reached from inside the run because the first snapshot has to be taken
    // between two drawing calls.
    const Surface& s = Runtime::current().surface();
    before.assign(s.data(), s.data() + s.width() * s.height());
    SetWriteMode(XORPut);
    SetColor(14);
    // The second pass undoes the first, since p ^ 14 ^ 14 is p. The shapes may overlap because the
    // order of XORs does not matter, but both passes must use the same line styles, so these are
    // set again in each pass.
    for (int pass = 0; pass < 2; ++pass) {
      SetLineStyle(SolidLn, 0, ThickWidth);
      Line(10, 10, 300, 90);
      Rectangle(30, 30, 150, 100);
      SetLineStyle(DottedLn, 0, NormWidth);
      Line(300, 5, 15, 200);
    }
    after.assign(s.data(), s.data() + s.width() * s.height());
  });
  EXPECT_EQ(before, after);
}

TEST(Images, GetAndPutRoundTripRelativeToTheViewport) {
  Rig rig;
  ImageBlock img;
  std::vector<int> seen;
  rig.run([&] {
    EnterGraphics(VGA, VGAHi);
    SetViewPort(100, 100, 300, 300, true);
    PutPixel(5, 5, 14);
    PutPixel(7, 6, 3);
    // Both corners are included, so the block is 5 by 4. The two lit pixels land at (0, 0) and (2,
    // 1) inside it, which is why (50, 50) and (52, 51) are read after the copy.
    GetImage(5, 5, 9, 8, img);
    PutImage(50, 50, img, CopyPut);
    seen = {GetPixel(50, 50), GetPixel(52, 51), GetPixel(51, 50)};
    PutImage(5, 5, img, XORPut);  // at the place it came from: back to background
    seen.push_back(GetPixel(5, 5));
    seen.push_back(GetPixel(7, 6));
  });
  EXPECT_EQ(img.width(), 5);
  EXPECT_EQ(img.height(), 4);
  EXPECT_EQ(seen, (std::vector<int>{14, 3, 0, 0, 0}));
}

TEST(Images, SizeFollowsThePeriodLayout) {
  Rig rig;
  unsigned vga = 0, cga = 0;
  rig.run([&] {
    EnterGraphics(VGA, VGAHi);
    // A row of 16 pixels takes 2 bytes in each of 4 planes, so 10 rows take 80 bytes, and 4 more
    // make 84.
    vga = ImageSize(0, 0, 15, 9);  // 16 x 10, 4 planes
  });
  Rig rig2("", Adapter::CGA);
  rig2.run([&] {
    EnterGraphics(CGA, CGAC0);
    // A row of 16 pixels at 2 bits takes 4 bytes, so 10 rows and the 4 extra bytes make 44.
    cga = ImageSize(0, 0, 15, 9);  // 2 bits a pixel
  });
  EXPECT_EQ(vga, 4u + 2u * 4u * 10u);
  EXPECT_EQ(cga, 4u + 4u * 10u);
}

TEST(Trace, FormatsEveryOperationAsCalled) {
  Rig rig;
  ImageBlock img;
  rig.run([&] {
    EnterGraphics(VGA, VGAHi);
    SetViewPort(1, 2, 300, 400, true);
    OutTextXY(3, 4, "say \"hi\" \\");
    PutPixel(1, 1, 2);  // not traced by default
    GetImage(0, 0, 9, 9, img);
    PutImage(5, 6, img, XORPut);
    PutImage(5, 6, img, CopyPut);
    Delay(20);
    Sound(400);
    NoSound();
  });
  // EnterGraphics shows up as the InitGraph call it leads to. Quotes and backslashes in text
  // arguments are escaped, and the write mode is given by name.
  EXPECT_EQ(rig.calls(), (std::vector<std::string>{
                             "InitGraph 9 2 \"\"",
                             "SetViewPort 1 2 300 400 1",
                             "OutTextXY 3 4 \"say \\\"hi\\\" \\\\\"",
                             "GetImage 0 0 9 9",
                             "PutImage 5 6 XOR",
                             "PutImage 5 6 COPY",
                             "Delay 20",
                             "Sound 400",
                             "NoSound",
                         }));
}

TEST(Trace, OperationListSelectsWhatIsTraced) {
  // The list replaces the default choice: PutPixel is now traced, while InitGraph and Line are
  // not.
  Rig rig("", Adapter::VGA, {"PutPixel", "Delay"});
  rig.run([] {
    EnterGraphics(VGA, VGAHi);
    PutPixel(1, 2, 3);
    Line(0, 0, 5, 5);
    Delay(1);
  });
  EXPECT_EQ(rig.calls(), (std::vector<std::string>{"PutPixel 1 2 3", "Delay 1"}));
}

TEST(Clock, DelayAddsExactlyAndDrawingCostsTime) {
  Rig rig;
  std::int64_t t0 = 0, t1 = 0, t2 = 0;
  rig.run([&] {
    EnterGraphics(VGA, VGAHi);
    t0 = Runtime::current().now_us();
    Delay(500);
    t1 = Runtime::current().now_us();
    SetFillStyle(SolidFill, 14);
    Bar(0, 0, 99, 99);
    t2 = Runtime::current().now_us();
  });
  // Delay counts milliseconds and the clock microseconds, so 500 becomes 500000 with nothing added
  // for the call itself.
  EXPECT_EQ(t1 - t0, 500000);
  // The bar includes both corners, so it has 100 by 100 pixels. The exact match also means that
  // SetFillStyle takes no time.
  EXPECT_EQ(t2 - t1, kCostVga.fill_cost(100 * 100));
}

}  // namespace
}  // namespace qm::test
