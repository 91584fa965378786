// SPDX-License-Identifier: GPL-3.0-or-later
// The half-silvered mirror apparatus and its upright photon: the packet's
// samples and picture, and the picture of the apparatus on the screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beamsplitter/apparatus_picture.h"
#include "doubleslit/apparatus.h"
#include "platform/graph.h"
#include "tests/beamsplitter_support.h"

namespace qm::test {
namespace {

using namespace qm::test::mirror;

struct Built {
  explicit Built(Adapter adapter) : rig("", adapter, {"PutPixel", "GetImage", "PutImage"}) {
    rig.run([this] {
      Session s;
      StartUp(s);
      mark = TraceLines(rig);
      int x = 311, y = 138;
      makephoton3(x, y, s.pictures);
      table = s.pictures.wavephoarray2a;
      const ImageBlock& sixit2 = s.pictures.sixit2;
      picture_w = sixit2.width();
      picture_h = sixit2.height();
      for (int j = 0; j < picture_w * picture_h; ++j)
        if (sixit2.at(j % picture_w, j / picture_w) != 0) ++lit;
    });
    calls = rig.calls();
    calls.erase(calls.begin(), calls.begin() + static_cast<long>(mark));
  }
  Rig rig;
  std::size_t mark = 0;
  wavetype6a table;
  int picture_w = 0, picture_h = 0, lit = 0;
  std::vector<std::string> calls;
};

TEST(MirrorPhoton, UprightPacketSamplesOn640x480) {
  Built b(Adapter::VGA);
  const std::pair<int, int> worked[] = {{0, 0},    {1, 0},    {5, 1},     {10, 2},   {30, -7},
                                        {50, 11},  {59, 2},   {60, 0},    {61, -3},  {70, -16},
                                        {90, 16},  {110, -16}, {120, 0},  {181, -2}, {190, -11},
                                        {230, -2}, {250, -2}, {252, -3}};
  for (auto [entry, value] : worked) EXPECT_EQ(b.table[entry], value) << "entry " << entry;
  int lo = 0, hi = 0;
  for (int j = 0; j <= 252; ++j) {
    lo = std::min(lo, b.table[j]);
    hi = std::max(hi, b.table[j]);
  }
  EXPECT_EQ(lo, -16);
  EXPECT_EQ(hi, 16);
  // 252 pixels drawn, the picture taken 36 either side of the axis, from two
  // rows below the start to 84 below, then erased by putting it back.
  EXPECT_EQ(Count(b.calls, "PutPixel"), 252);
  EXPECT_EQ(Count(b.calls, "PutPixel 311 138 14"), 2);  // samples 0 and 1 are both 0, row 0
  ASSERT_EQ(Count(b.calls, "GetImage"), 1);
  EXPECT_EQ(b.calls[Find(b.calls, "GetImage")], "GetImage 275 140 347 222");
  EXPECT_EQ(b.calls.back(), "PutImage 275 140 XOR");
  EXPECT_EQ(b.picture_w, 73);
  EXPECT_EQ(b.picture_h, 83);
  EXPECT_GT(b.lit, 200);  // the packet's pixels, minus the two rows above the picture
}

TEST(MirrorPhoton, OnA350LineScreenThePictureMissesThePacketsEnd) {
  Built b(Adapter::EGA);  // 640 x 350: drawn (GetMaxX is 639), A = 13
  EXPECT_EQ(b.table[90], 12);
  EXPECT_EQ(b.table[70], -12);
  EXPECT_EQ(Count(b.calls, "PutPixel"), 252);
  EXPECT_EQ(b.calls[Find(b.calls, "GetImage")], "GetImage 285 140 337 199");  // W = 26, rows to +61
}

TEST(MirrorPhoton, NarrowScreenGivesABlankPictureAndTheTableAllTheSame) {
  Built b(Adapter::CGA);  // 320 x 200: GetMaxX is not 639, nothing is drawn
  EXPECT_EQ(Count(b.calls, "PutPixel"), 0);
  EXPECT_EQ(b.lit, 0);
  EXPECT_EQ(b.table[90], 6);  // A = Round(17.5 x 199 / 479) = 7
}

struct ApparatusPicture {
  ApparatusPicture() : rig("", Adapter::VGA) {
    rig.run([this] {
      Session s;
      StartUp(s);
      image(s.apparatus, s.pictures);
      at_face = {GetPixel(290, 40), GetPixel(370, 95), GetPixel(620, 340), GetPixel(540, 275)};
      sixit_ok = !s.pictures.sixit.empty() && !s.pictures.sixit2.empty();
      // Every call builds the pictures afresh, into whatever it is given.
      PhotonPictures again;
      image(s.apparatus, again);
      rebuilt_ok = again.sixit.width() == s.pictures.sixit.width() &&
                   again.sixit2.width() == s.pictures.sixit2.width() && !again.sixit.empty() &&
                   !again.sixit2.empty();
    });
    calls = rig.calls();
    calls.resize(Find(calls, "SetColor 14", Find(calls, "OutTextXY 285 360") + 1));
  }
  Rig rig;
  std::vector<std::string> calls;
  std::vector<int> at_face;
  bool sixit_ok = false, rebuilt_ok = false;
};

TEST(MirrorApparatus, PictureOn640x480) {
  ApparatusPicture a;
  const auto& c = a.calls;
  const std::size_t drawing = Find(c, "Line 534 102 624 32");
  ASSERT_NE(drawing, npos);
  // The two packets are built over a cleared screen, which is cleared again.
  EXPECT_NE(FindLast(c, "GetImage 275 140 347 222", drawing), npos);
  EXPECT_EQ(c[drawing - 1], "SetLineStyle 0 0 1");
  EXPECT_EQ(c[drawing - 2], "ClearViewPort");
  const std::string expected[] = {
      "Line 582 67 609 67", "Line 587 67 592 65", "Line 587 67 592 69",
      "SetTextStyle 2 1 5", "OutTextXY 620 40 \"INCOMING PHOTON\"",
      "SetTextStyle 2 0 4", "OutTextXY 415 115 \"REFLECTED LIGHT WAVE\"",
      "OutTextXY 460 35 \"DIRECT LIGHT WAVE\"", "Line 609 20 609 40", "Line 609 40 606 35",
      // The mirror label ends at the right edge (at 520 it lost its R).
      "Line 609 40 612 35", "OutTextXY 519 5 \"HALF-SILVERED MIRROR\"", "SetFillStyle 1 14",
      "Bar 285 32 375 102", "SetColor 1", "SetWriteMode 0", "Line 285 102 375 32"};
  for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(c[drawing + 1 + i], expected[i]);
  // Fans of lines from every column of one edge to the opposite corner
  // paint one triangle of each mirror blue.
  for (int x = 285; x <= 375; ++x)
    EXPECT_NE(Find(c, "Line " + std::to_string(x) + " 102 375 32"), npos) << x;
  for (int x = 534; x <= 624; ++x)
    EXPECT_NE(Find(c, "Line " + std::to_string(x) + " 271 534 345"), npos) << x;
  EXPECT_EQ(Count(c, "Line ", drawing), 1 + 6 + 91 + 91 + 2);
  EXPECT_NE(Find(c, "Bar 534 271 624 344"), npos);
  EXPECT_NE(Find(c, "OutTextXY 285 5 \"PERFECT MIRROR\""), npos);
  EXPECT_NE(Find(c, "OutTextXY 534 352 \"PERFECT MIRROR\""), npos);
  // The tilted plate, 80 long through (330, 308), and its label.
  const std::size_t plate = Find(c, "Line 299 282 330 308");
  ASSERT_NE(plate, npos);
  EXPECT_EQ(c[plate + 1], "Line 330 308 361 333");
  EXPECT_EQ(c[plate + 2], "OutTextXY 285 360 \"PHOTO PLATE\"");
  // Upper mirror keeps its upper-left triangle, the lower one its lower right.
  EXPECT_EQ(a.at_face, (std::vector<int>{14, 1, 14, 1}));
  EXPECT_TRUE(a.sixit_ok);
  EXPECT_TRUE(a.rebuilt_ok);
}

}  // namespace
}  // namespace qm::test
