// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF writer: frames as the desktop would present them, held for their
// virtual time, cropped, and the last one the final screen.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/gif/gif.h"
#include "shell/program.h"
#include "tests/rig.h"

namespace qm {
namespace {

struct Decoded {
  int width = 0, height = 0;
  std::vector<int> delays_cs;
  std::vector<int> areas;                     // pixels of each frame's rectangle
  std::vector<std::uint32_t> last;            // the picture after the last frame, RGB
};

struct Reader {
  const std::string* data;
  std::size_t at = 0;
};

int read_in(GifFileType* gif, GifByteType* buf, int n) {
  auto* r = static_cast<Reader*>(gif->UserData);
  const std::size_t k = std::min<std::size_t>(static_cast<std::size_t>(n), r->data->size() - r->at);
  std::memcpy(buf, r->data->data() + r->at, k);
  r->at += k;
  return static_cast<int>(k);
}

Decoded decode(const std::string& bytes) {
  Decoded d;
  Reader r{&bytes};
  int err = 0;
  GifFileType* gif = DGifOpen(&r, read_in, &err);
  EXPECT_NE(gif, nullptr);
  if (!gif) return d;
  EXPECT_EQ(DGifSlurp(gif), GIF_OK);
  d.width = gif->SWidth;
  d.height = gif->SHeight;
  d.last.assign(static_cast<std::size_t>(d.width * d.height), 0);
  for (int i = 0; i < gif->ImageCount; ++i) {
    const SavedImage& im = gif->SavedImages[i];
    GraphicsControlBlock gcb{};
    DGifSavedExtensionToGCB(gif, i, &gcb);
    const ColorMapObject* map = im.ImageDesc.ColorMap ? im.ImageDesc.ColorMap : gif->SColorMap;
    const GifImageDesc& r2 = im.ImageDesc;
    for (int y = 0; y < r2.Height; ++y) {
      for (int x = 0; x < r2.Width; ++x) {
        const int c = im.RasterBits[y * r2.Width + x];
        if (c == gcb.TransparentColor) continue;
        const GifColorType& rgb = map->Colors[c];
        d.last[static_cast<std::size_t>((r2.Top + y) * d.width + r2.Left + x)] =
            static_cast<std::uint32_t>(rgb.Red) << 16 | static_cast<std::uint32_t>(rgb.Green) << 8 | rgb.Blue;
      }
    }
    d.delays_cs.push_back(gcb.DelayTime);
    d.areas.push_back(r2.Width * r2.Height);
  }
  DGifCloseFile(gif, &err);
  return d;
}

// A 64 x 48 screen with a 4 x 4 square at x; palette of the EGA colours' first two.
struct Screen {
  std::vector<std::uint8_t> px = std::vector<std::uint8_t>(64 * 48, 1);
  Frame frame() const {
    Frame f;
    f.width = 64;
    f.height = 48;
    f.pixels = px.data();
    for (std::size_t i = 0; i < 16; ++i) f.rgb[i] = static_cast<std::uint32_t>(i * 0x101010);
    return f;
  }
  void square(int x, std::uint8_t c) {
    for (int y = 10; y < 14; ++y)
      for (int i = x; i < x + 4; ++i) px[static_cast<std::size_t>(y * 64 + i)] = c;
  }
};

TEST(Gif, FramesAsTheDesktopPresentsThem) {
  // A square moved step by step, each step `step_us` of virtual time, for
  // `steps` steps, then a key wait of 1 s.
  const struct {
    const char* name;
    std::int64_t step_us;
    int steps;
    std::vector<int> delays_cs;  // each frame's hold; the last one is the final hold
  } cases[] = {
      // A step is drawn at once and its time passes after it, so each step
      // shows at the first frame tick in its time.
      // Faster than the frame ticks: a frame each 20 ms, showing the latest step.
      {"5 ms steps", 5000, 12, {2, 2, 2, 100, GifRecorder::kLastHoldCs}},
      {"50 ms steps", 50000, 4, {2, 3, 5, 5, 5 + 100, GifRecorder::kLastHoldCs}},
      // A step shorter than a tick shows at the next tick.
      {"one step", 3000, 1, {2, 98, GifRecorder::kLastHoldCs}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    GifRecorder rec(out);
    Screen s;
    std::int64_t now = 0;
    rec.sync(s.frame(), now);
    for (int i = 0; i < c.steps; ++i) {
      s.square(i * 4, 2);
      now += c.step_us;
      rec.sync(s.frame(), now);
    }
    now += 1000000;  // the key wait
    rec.sync(s.frame(), now);
    s.square(50, 3);
    std::string error;
    ASSERT_TRUE(rec.finish(s.frame(), &error)) << error;
    const Decoded d = decode(out.str());
    EXPECT_EQ(d.delays_cs, c.delays_cs);
    EXPECT_EQ(rec.frames(), static_cast<int>(d.delays_cs.size()));
    // Frames after the first are cropped to what changed.
    for (std::size_t i = 1; i < d.areas.size(); ++i) EXPECT_LT(d.areas[i], 64 * 48) << i;
    const Frame f = s.frame();
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) ASSERT_EQ(d.last[static_cast<std::size_t>(y * 64 + x)], f.color_of(x, y));
  }
}

TEST(Gif, LeavesOutTheStartWhenAsked) {
  // Steps of 50 ms from 0; the GIF from 120 ms: its first frame is the whole
  // screen as it stands then.
  std::ostringstream out;
  GifRecorder rec(out, 120000);
  Screen s;
  std::int64_t now = 0;
  rec.sync(s.frame(), now);
  for (int i = 0; i < 5; ++i) {
    s.square(i * 4, 2);
    now += 50000;
    rec.sync(s.frame(), now);
  }
  std::string error;
  ASSERT_TRUE(rec.finish(s.frame(), &error)) << error;
  const Decoded d = decode(out.str());
  EXPECT_EQ(d.delays_cs, (std::vector<int>{3, 5, GifRecorder::kLastHoldCs}));
  ASSERT_FALSE(d.areas.empty());
  EXPECT_EQ(d.areas[0], 64 * 48);
}

// A frame in other colours carries a palette of its own; a hold past the
// longest GIF delay goes on in empty frames, which carry none. (Under
// LeakSanitizer this also checks that every palette is freed.)
TEST(Gif, APaletteChangeThenAHoldPastTheLongestDelay) {
  std::ostringstream out;
  GifRecorder rec(out);
  Screen s;
  std::int64_t now = 0;
  rec.sync(s.frame(), now);
  Frame f = s.frame();
  f.rgb[1] = 0xFF0000;  // the background's colour changed
  now += 100000;
  rec.sync(f, now);
  now += 700 * 1000000LL;  // 700 s: longer than 65535/100 s
  rec.sync(f, now);
  s.square(20, 2);
  Frame last = s.frame();
  last.rgb[1] = 0xFF0000;
  std::string error;
  ASSERT_TRUE(rec.finish(last, &error)) << error;
  const Decoded d = decode(out.str());
  int held = 0;
  for (std::size_t i = 1; i + 1 < d.delays_cs.size(); ++i) held += d.delays_cs[i];
  EXPECT_NEAR(held, 70000, 20);  // within a frame tick or so
  EXPECT_GE(d.delays_cs.size(), 4u);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(d.last[static_cast<std::size_t>(y * 64 + x)], last.color_of(x, y));
}

TEST(Gif, TheProgramsRunEndsOnItsLastScreen) {
  // The waves pushed on, a key during their animation, then a wait.
  test::Rig rig("{enter}{enter}A2{enter}{right}{wait 1500}{right*5}");
  std::ostringstream out;
  GifRecorder rec(out);
  GifRecordingBackend recording(rig.backend, rec);
  Runtime rt(recording, RunOptions{});
  const RunResult r = rt.run(QuantaMirage);
  ASSERT_EQ(r.how, RunResult::Waiting);
  std::string error;
  ASSERT_TRUE(rec.finish(rt.frame(), &error)) << error;
  const Decoded d = decode(out.str());
  ASSERT_EQ(d.width, 640);
  ASSERT_EQ(d.height, 480);
  const Frame f = rt.frame();
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) ASSERT_EQ(d.last[static_cast<std::size_t>(y * 640 + x)], f.color_of(x, y)) << x << "," << y;
  // Every frame is held long enough for a viewer to keep its time, and all
  // but the final hold add up to the run's virtual time.
  int total = 0;
  for (std::size_t i = 0; i < d.delays_cs.size(); ++i) {
    EXPECT_GE(d.delays_cs[i], 2) << i;
    if (i + 1 < d.delays_cs.size()) total += d.delays_cs[i];
  }
  EXPECT_NEAR(total, r.now_us / 10000, 3);
  EXPECT_GT(d.delays_cs.size(), 50u);
  EXPECT_LE(static_cast<std::int64_t>(d.delays_cs.size()), r.now_us / GifRecorder::kFrameUs + 2);
}

}  // namespace
}  // namespace qm
