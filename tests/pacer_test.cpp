// Real-time pacing shared by the desktop and web back ends.
#include <gtest/gtest.h>

#include "platform/pacer.h"

namespace qm {
namespace {

TEST(Pacer, LinesTheClocksUpAtTheFirstSyncAndMeasuresTheLead) {
  Pacer p;
  EXPECT_EQ(p.sync(5000, 2000000), 0);          // whatever the real clock says, it starts level
  EXPECT_EQ(p.sync(25000, 2010000), 10000);     // 20 ms drawn in 10 ms: 10 ms ahead
  EXPECT_TRUE(Pacer::worth_sleeping(p.left(25000, 2010000)));
  EXPECT_FALSE(Pacer::worth_sleeping(p.left(25000, 2024500)));  // within 1 ms
}

TEST(Pacer, AfterAStallTheProgramGoesOnAtItsPace) {
  Pacer p;
  p.sync(0, 0);
  // The machine stalled for 2 s: virtual time trails by at most 100 ms, so
  // what follows runs at its pace instead of racing through.
  EXPECT_EQ(p.sync(1000, 2000000), -Pacer::kMaxLagUs);
  EXPECT_EQ(p.sync(101000, 2000000), 0);
}

TEST(Pacer, ResyncLinesTheClocksUpAgain) {
  Pacer p;
  p.sync(0, 0);
  p.resync();
  EXPECT_EQ(p.sync(500000, 10000), 0);
}

TEST(Pacer, FrameTicksComeAtMostSixtyTimesASecond) {
  Pacer p;
  EXPECT_TRUE(p.tick_due(0));
  p.ticked(0);
  EXPECT_FALSE(p.tick_due(16000));
  EXPECT_EQ(p.to_tick(16000), Pacer::kFrameUs - 16000);
  EXPECT_TRUE(p.tick_due(Pacer::kFrameUs));
}

TEST(Pacer, AKeyReadMovesVirtualTimeOnButNeverBack) {
  Pacer p;
  p.sync(0, 0);
  std::int64_t now = 1000;
  p.key_read(now, 3000000);  // the user took 3 s
  EXPECT_EQ(now, 3000000);
  now = 5000000;
  p.key_read(now, 3500000);  // a key typed ahead while the program was ahead
  EXPECT_EQ(now, 5000000);
}

TEST(ShownFrame, FindsTheChangedRows) {
  std::vector<std::uint8_t> px(4 * 5, 0);
  Frame f{4, 5, px.data(), {}};
  ShownFrame shown;
  int y0 = -1, y1 = -1;
  shown.changed_rows(f, y0, y1);
  EXPECT_EQ(y0, 0);  // nothing shown yet: everything
  EXPECT_EQ(y1, 5);
  shown.shown(f, y0, y1);
  shown.changed_rows(f, y0, y1);
  EXPECT_EQ(y1 - y0, 0);
  px[1 * 4 + 2] = 3;
  px[3 * 4 + 0] = 1;
  shown.changed_rows(f, y0, y1);
  EXPECT_EQ(y0, 1);
  EXPECT_EQ(y1, 4);
  shown.shown(f, y0, y1);
  f.rgb[0] = 0x0000AA;  // SetBkColor: every row shows differently
  shown.changed_rows(f, y0, y1);
  EXPECT_EQ(y0, 0);
  EXPECT_EQ(y1, 5);
}

}  // namespace
}  // namespace qm
