// SPDX-License-Identifier: GPL-3.0-or-later
// The main drawing operations through the platform layer (trace off), and
// the window writer drawing a full shell page.
#include <benchmark/benchmark.h>

#include <sstream>

#include "platform/crt.h"
#include "platform/graph.h"
#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "common/page_writer.h"

namespace qm {
namespace {

// Runs `body` once per benchmark iteration inside one VGA run.
template <typename Body>
void InVga(benchmark::State& state, Body body, Adapter adapter = Adapter::VGA) {
  std::ostringstream out;
  HeadlessBackend backend({}, adapter, INT64_MAX / 1000, out);
  Runtime rt(backend, {});
  rt.run([&] {
    int d = adapter == Adapter::CGA ? CGA : VGA, m = adapter == Adapter::CGA ? CGAC0 : VGAHi;
    InitGraph(d, m, "");
    // Only this loop is timed, not the setup above. Pixels and drawing settings carry over from
    // one iteration to the next.
    for (auto _ : state) body();
  });
}

void BM_Line(benchmark::State& s) {
  InVga(s, [] { Line(0, 0, 639, 479); });
}
BENCHMARK(BM_Line);

void BM_LineThickXor(benchmark::State& s) {
  // The settings are part of the measured body. In XOR mode every second line erases the one
  // before it.
  InVga(s, [] {
    SetWriteMode(XORPut);
    SetLineStyle(SolidLn, 0, ThickWidth);
    Line(0, 0, 639, 479);
  });
}
BENCHMARK(BM_LineThickXor);

void BM_BarFullScreen(benchmark::State& s) {
  // Fills all 640 x 480 = 307200 pixels each time.
  InVga(s, [] { Bar(0, 0, 639, 479); });
}
BENCHMARK(BM_BarFullScreen);

void BM_Circle(benchmark::State& s) {
  InVga(s, [] { Circle(320, 240, 100); });
}
BENCHMARK(BM_Circle);

void BM_PutPixel(benchmark::State& s) {
  InVga(s, [] { PutPixel(100, 100, 14); });
}
BENCHMARK(BM_PutPixel);

void BM_PutImagePhotonXor(benchmark::State& s) {
  ImageBlock img;
  InVga(s, [&] {
    // GetImage needs the graphics mode that InVga opens, so the capture waits for the first
    // iteration. The corners are inclusive, giving a block of 79 x 37 pixels.
    if (img.empty()) GetImage(0, 0, 78, 36, img);
    PutImage(200, 200, img, XORPut);
  });
}
BENCHMARK(BM_PutImagePhotonXor);

void BM_OutTextSmall7(benchmark::State& s) {
  InVga(s, [] {
    // Selecting the font is repeated, and so measured, with every text drawn.
    SetTextStyle(SmallFont, HorizDir, 7);
    OutTextXY(10, 10, "The waves from the two holes reach the plate together");
  });
}
BENCHMARK(BM_OutTextSmall7);

void BM_WriterShellPage(benchmark::State& s) {
  STRARRAYTYPE page;
  ClearPage(page);
  // Each line gets its own letter, from B at m = 1 to X at m = 23.
  for (int m = 1; m <= 23; ++m) page[m] = std::string(52, static_cast<char>('A' + m % 26));
  InVga(s, [&] {
    SetTextStyle(SmallFont, HorizDir, 7);
    // Set afresh in the body, so each page starts from the same position whatever the writer does
    // to these variables.
    int x = 0, y = 20, r = 0, b = 0;
    graphwindwrite(page, x, y, r, b, false, true, 0);
  });
}
BENCHMARK(BM_WriterShellPage);

void BM_WriterShellPageCga(benchmark::State& s) {
  STRARRAYTYPE page;
  ClearPage(page);
  for (int m = 1; m <= 23; ++m) page[m] = std::string(52, static_cast<char>('A' + m % 26));
  InVga(
      s,
      [&] {
        SetTextStyle(SmallFont, HorizDir, 7);
        // The page starts at y = 8 here, against 20 in the VGA case, and the last argument of
        // InVga selects the CGA mode.
        int x = 0, y = 8, r = 0, b = 0;
        graphwindwrite(page, x, y, r, b, false, true, 0);
      },
      Adapter::CGA);
}
BENCHMARK(BM_WriterShellPageCga);

}  // namespace
}  // namespace qm


