// SPDX-License-Identifier: GPL-3.0-or-later
// The double-slit apparatus and its tables: laser geometry and the module
// values, the wall with its holes, the wave table, the photon packets and
// their saved pictures, and the fixed curves of the hole waves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "common/screen.h"
#include "doubleslit/wave_curves.h"
#include "doubleslit/apparatus.h"
#include "common/table.h"
#include "platform/graph.h"
#include "tests/doubleslit_support.h"
#include "tests/rig.h"
#include "common/page_writer.h"
#include "doubleslit/wave_pages.h"

namespace qm::test {
namespace {

using namespace ds;

struct LaserCase {
  Adapter adapter;
  int wavelength, locphotx, locphoty, laserlength, gunx, speed0;
  int speed1_first, speed1_later, speed2, speed3;
  double speed4;
  unsigned colorit;
  std::vector<std::string> gun;  // the four lines and the label
};

const LaserCase kLaserCases[] = {
    {Adapter::VGA, 88, 223, 138, 80, 143, 80, 351, 311, 2, 194, 639 / 319.0 * 0.85, 14,
     {"Line 143 126 223 126", "Line 143 150 223 150", "Line 143 126 143 150",
      "Line 223 126 223 150", "OutTextXY 111 174 \"LASER GUN\""}},
    {Adapter::CGA, 44, 111, 58, 40, 71, 40, 175, 155, 1, 81, 0.85, 3,
     {"Line 71 53 111 53", "Line 71 63 111 63", "Line 71 53 71 63", "Line 111 53 111 63",
      "OutTextXY 55 73 \"LASER GUN\""}},
};

TEST(Laser, GunAndLabelStandAboveThePageWindow) {
  // On every screen the pages talk about the gun and its label: the page
  // window, outer frame included, starts below both (on the 350-line screen
  // the label goes above the gun to leave the window room).
  for (Adapter adapter : {Adapter::VGA, Adapter::EGA, Adapter::CGA}) {
    Rig rig("", adapter, {"Line", "OutTextXY"});
    int d = 0;
    Session s;
    Apparatus& a = s.apparatus;
    rig.run([&] {
      StartUp(s);
      wavetext(s.windows, 3);
      laser(s.paths, a);
      d = DisplayClass();
    });
    SCOPED_TRACE(static_cast<int>(adapter));
    const int frame_top = s.windows.demo.YDIM1 - d;  // the outer frame
    // The last call draws the label; the four before it, the gun.
    const std::vector<std::string> c = rig.calls();
    ASSERT_GE(c.size(), 5u);
    ASSERT_NE(c.back().find("\"LASER GUN\""), std::string::npos);
    const int label_bottom = Args(c.back())[1] + 8 * d - 1;
    int gun_bottom = -1;
    for (std::size_t i = c.size() - 5; i + 1 < c.size(); ++i)
      gun_bottom = std::max({gun_bottom, Args(c[i])[1], Args(c[i])[3]});
    EXPECT_LT(label_bottom, frame_top);
    EXPECT_LT(gun_bottom, frame_top);
  }
}

TEST(Laser, ApparatusValuesAndTheFirstCallOfSpeed1) {
  for (const LaserCase& c : kLaserCases) {
    Rig rig("", c.adapter);
    int first = 0, later = 0, laserlength_in = -1;
    unsigned colorit = 0;
    Session s;
    Apparatus& a = s.apparatus;
    rig.run([&] {
      StartUp(s);
      laserlength_in = a.laserlength;
      laser(s.paths, a);
      first = s.paths.speed1;
      laser(s.paths, a);
      later = s.paths.speed1;
      colorit = static_cast<unsigned>(WaveColour());
    });
    SCOPED_TRACE(c.wavelength);
    EXPECT_EQ(laserlength_in, 0);  // a fresh run: the quirk of the first call
    EXPECT_EQ(a.wavelength, c.wavelength);
    EXPECT_EQ(a.locphotx, c.locphotx);
    EXPECT_EQ(a.locphoty, c.locphoty);
    EXPECT_EQ(a.laserlength, c.laserlength);
    EXPECT_EQ(a.gunx, c.gunx);
    EXPECT_EQ(a.speed0, c.speed0);
    EXPECT_EQ(first, c.speed1_first);
    EXPECT_EQ(later, c.speed1_later);
    EXPECT_EQ(s.paths.speed2, c.speed2);
    EXPECT_EQ(s.paths.speed3, c.speed3);
    EXPECT_DOUBLE_EQ(s.paths.speed4, c.speed4);
    EXPECT_EQ(colorit, c.colorit);

    // The gun is drawn in the caller's colour; the viewport and write mode
    // are set first.
    const auto calls = rig.calls();
    const std::size_t at = Find(calls, "SetViewPort 0 0 ");
    ASSERT_NE(at, npos);
    const std::size_t gun = Find(calls, "SetWriteMode 0", at);
    ASSERT_NE(gun, npos);
    ASSERT_GE(calls.size(), gun + 1 + c.gun.size());
    for (std::size_t i = 0; i < c.gun.size(); ++i) EXPECT_EQ(calls[gun + 1 + i], c.gun[i]);
    EXPECT_EQ(Count(calls, "SetColor", at, calls.size()), 0);
  }
}

struct HoleCase {
  Adapter adapter;
  int yloc1;
  std::vector<int> gap;  // wall rows that are background
  std::vector<int> lit;  // wall rows that are lit
};

TEST(Drawholes, WallWithTwoHolesAndThePlateLine) {
  const HoleCase cases[] = {
      {Adapter::VGA, 408, {108, 114, 120, 156, 162, 168}, {0, 107, 121, 155, 169, 408}},
      {Adapter::CGA, 187, {45, 50, 65, 70}, {0, 44, 51, 64, 71, 187}},
      // A short wall: the lower hole's XOR line lands below its end and shows.
      {Adapter::VGA, 130, {108, 120}, {129, 130, 156, 168}},
      // The wall ends inside the lower hole: only the covered part is a gap.
      {Adapter::VGA, 162, {108, 120, 156, 162}, {163, 168}},
  };
  for (const HoleCase& c : cases) {
    Rig rig("", c.adapter);
    std::vector<int> gap, lit;
    int plate = 0, plate_end = 0, below = 0;
    rig.run([&] {
      Session s;
      StartUp(s);
      s.windows.yloc1 = c.yloc1;
      Drawholes(s.apparatus.x1line, s.windows.yloc1);
      const int x = s.apparatus.x1line;
      for (int y : c.gap) gap.push_back(GetPixel(x, y));
      for (int y : c.lit) lit.push_back(GetPixel(x, y));
      plate = GetPixel(x + Round(GetMaxX() * 0.27), 0);
      plate_end = GetPixel(x + Round(GetMaxX() * 0.27), c.yloc1);
      below = GetPixel(x + Round(GetMaxX() * 0.27), c.yloc1 + 1);
    });
    SCOPED_TRACE(c.yloc1);
    for (std::size_t i = 0; i < gap.size(); ++i) EXPECT_EQ(gap[i], 0) << "row " << c.gap[i];
    for (std::size_t i = 0; i < lit.size(); ++i) EXPECT_NE(lit[i], 0) << "row " << c.lit[i];
    EXPECT_NE(plate, 0);
    EXPECT_NE(plate_end, 0);
    EXPECT_EQ(below, 0);
    const auto calls = rig.calls();
    const int platex = c.adapter == Adapter::CGA ? 241 : 484;
    EXPECT_NE(Find(calls, "Line " + std::to_string(platex) + " 0 " + std::to_string(platex) + " " +
                              std::to_string(c.yloc1)),
              npos);
    EXPECT_EQ(calls.back(), "SetWriteMode 0");
  }
}

TEST(Makewavearray, SineOfTheBeamOnBothClasses) {
  struct Case {
    Adapter adapter;
    double amplitude;
    std::vector<std::pair<int, int>> entries;
  };
  const Case cases[] = {
      {Adapter::VGA, 479 / 199.0 * 3.75, {{2, 1}, {20, 9}, {40, 0}, {60, -9}, {80, 0}, {450, -6}}},
      {Adapter::CGA, 3.75, {{10, 4}, {20, 0}, {30, -4}, {1, 1}, {450, 4}}},
  };
  for (const Case& c : cases) {
    Rig rig("", c.adapter);
    Session s;
    Apparatus& a = s.apparatus;
    rig.run([&] {
      StartUp(s);
      makewavearray(a.wavearray, a.amplitude);
    });
    EXPECT_DOUBLE_EQ(a.amplitude, c.amplitude);
    for (const auto& [i, v] : c.entries) EXPECT_EQ(a.wavearray[i], v) << "entry " << i;
    EXPECT_EQ(a.wavearray[0], 0);
    if (c.adapter == Adapter::VGA) {
      for (int i = 1; i <= 450; i += 2) ASSERT_EQ(a.wavearray[i], 0) << "odd entry " << i;
    }
  }
}

struct PacketCase {
  Adapter adapter;
  int short14, short30, long90, long70, long252;
  const char* image_rect;  // GetImage of both packets
  const char* put;         // the erasing PutImage
};

TEST(Photons, PacketTablesAndTheirPictures) {
  const PacketCase cases[] = {
      {Adapter::VGA, 8, -17, 13, -13, -3, "GetImage 225 120 303 156", "PutImage 225 120 XOR"},
      {Adapter::CGA, 3, -7, 5, -5, -1, "GetImage 112 50 191 66", "PutImage 112 50 XOR"},
  };
  for (const PacketCase& c : cases) {
    Rig rig("", c.adapter);
    int lit_inside = -1, image_pixels = 0;
    std::set<int> outside;  // x offsets from the muzzle of lit pixels left on the screen
    int zero_entry = 1;
    unsigned size = 0, expected_size = 0;
    Session s;
    Apparatus& a = s.apparatus;
    PhotonPictures& p = s.pictures;
    rig.run([&] {
      StartUp(s);
      const auto rect = Args(c.image_rect);
      expected_size = ImageSize(rect[0], rect[1], rect[2], rect[3]);
      ClearDevice();
      p.wavephoarray2.set(10, 99);
      laser(s.paths, a);
      ClearDevice();
      makephoton2(a, s.windows, s.paths, p, false);
      zero_entry = p.wavephoarray2[10];
      makephoton(a.locphotx, a.locphoty, p);
      size = p.SIZE;
      const ImageBlock& gammap3 = p.gammap3;
      // The packet rectangle is background again; a few pixels beyond it stay.
      const int x0 = a.locphotx;
      const int r = Round(GetMaxY() * 15 / 199.0 / 2);
      lit_inside = 0;
      for (int y = 0; y <= GetMaxY(); ++y)
        for (int x = 0; x <= GetMaxX(); ++x) {
          if (GetPixel(x, y) == 0) continue;
          const bool inside = x >= x0 + DisplayClass() && x <= x0 + 80 && y >= a.locphoty - r &&
                              y <= a.locphoty + r;
          if (inside) {
            ++lit_inside;
          } else {
            outside.insert(x - x0);
          }
        }
      for (int y = 0; y < gammap3.height(); ++y)
        for (int x = 0; x < gammap3.width(); ++x) image_pixels += gammap3.at(x, y) != 0;
    });
    SCOPED_TRACE(c.image_rect);
    EXPECT_EQ(p.wavephoarray[14], c.short14);
    EXPECT_EQ(p.wavephoarray[30], c.short30);
    EXPECT_EQ(p.wavephoarray[0], 0);
    EXPECT_EQ(p.wavephoarray[1], 0);
    EXPECT_EQ(p.wavephoarray22[90], c.long90);
    EXPECT_EQ(p.wavephoarray22[70], c.long70);
    EXPECT_EQ(p.wavephoarray22[252], c.long252);
    EXPECT_EQ(zero_entry, 0);  // the caller's table is zeroed by the build
    const auto calls = rig.calls();
    EXPECT_EQ(Count(calls, c.image_rect, 0, calls.size()), 2);
    EXPECT_EQ(Count(calls, c.put, 0, calls.size()), 2);
    EXPECT_FALSE(p.sixit.empty());
    EXPECT_EQ(lit_inside, 0);
    EXPECT_GT(image_pixels, 20);
    EXPECT_EQ(size, expected_size);
    // The packets' first pixels (and on the 640-wide screen, where the short
    // packet is not compressed, their last ones) fall outside the saved
    // rectangle and stay on the screen.
    if (c.adapter == Adapter::VGA) {
      EXPECT_EQ(outside, (std::set<int>{0, 1, 81, 82, 83, 84}));
    } else {
      EXPECT_EQ(outside, (std::set<int>{0}));
    }
  }
}

TEST(Photons, PacketPixelsTakeTheirOwnSample) {
  Rig rig("", Adapter::VGA, {"PutPixel"});
  rig.run([] {
    Session s;
    StartUp(s);
    Apparatus& a = s.apparatus;
    laser(s.paths, a);
    makephoton(a.locphotx, a.locphoty, s.pictures);
  });
  const auto calls = rig.calls();
  ASSERT_EQ(calls.size(), 83u);  // x = 1 to 83
  EXPECT_EQ(calls[0], "PutPixel 224 138 14");
  // Pixel 14 shows sample 14: 8 below the axis.
  EXPECT_EQ(calls[13], "PutPixel 237 146 14");
  EXPECT_EQ(calls[29], "PutPixel 253 121 14");
}

TEST(Tables, ReadsOutsideGiveTheTailAndWritesOutsideAreDropped) {
  wavetype5 t;
  t.set(84, 7);
  t.set(85, 9);
  t.set(-1, 9);
  EXPECT_EQ(t[84], 7);
  EXPECT_EQ(t[85], 0);
  EXPECT_EQ(t[86], 0);
  EXPECT_EQ(t[-1], 0);
  t.set_tail(5);
  EXPECT_EQ(t[200], 5);
  EXPECT_EQ(t[84], 7);
}

TEST(Tables, FixedCurvesOfTheHoleWaves) {
  struct Entry {
    const Table<0, 164>* t164;
    const Table<0, 119>* t119;
    int index, value;
  };
  const Entry entries[] = {
      // first and last printed entries, and the tails after them
      {&wave552array, nullptr, 0, 35},   {&wave552array, nullptr, 2, 85},
      {&wave552array, nullptr, 144, 24}, {&wave552array, nullptr, 145, 0},
      {&wave552array, nullptr, 164, 0},  {&wave552array, nullptr, 228, 0},
      {&wave553array, nullptr, 0, 0},    {&wave553array, nullptr, 3, 38},
      {&wave553array, nullptr, 129, 102}, {&wave553array, nullptr, 145, 109},
      {&wave553array, nullptr, 146, 0},  {&wave553array, nullptr, 230, 0},
      {nullptr, &wave554array, 2, 39},   {nullptr, &wave554array, 6, 28},
      {nullptr, &wave554array, 84, 50},  {nullptr, &wave554array, 85, 0},
      {nullptr, &wave554array, 119, 0},  {nullptr, &wave555array, 0, 22},
      {nullptr, &wave555array, 6, 34},   {nullptr, &wave555array, 83, 78},
      {nullptr, &wave555array, 86, 72},  {nullptr, &wave555array, 87, 1},
      {nullptr, &wave555array, 119, 1},  {nullptr, &wave555array, 140, 1},
  };
  for (const Entry& e : entries) {
    const int v = e.t164 ? (*e.t164)[e.index] : (*e.t119)[e.index];
    EXPECT_EQ(v, e.value) << "index " << e.index;
  }
}

}  // namespace
}  // namespace qm::test
