// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel work of the raster on a 640 x 480 surface.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/raster.h"

namespace {

using qm::Pen;
using qm::Surface;

Surface Screen() {
  Surface s;
  s.reset(640, 480);
  return s;
}

// Lines across the screen in all directions; arg 0: thickness, arg 1: XOR.
void BM_RasterLine(benchmark::State& state) {
  Surface s = Screen();
  const Pen pen{14, state.range(1) ? qm::XORPut : qm::CopyPut, 0xFFFF,
                static_cast<int>(state.range(0))};
  long pixels = 0;
  int i = 0;
  for (auto _ : state) {
    const int a = (i * 37) % 640, b = (i * 53) % 480;
    pixels += s.line(a, b, 639 - a, 479 - b, pen, s.bounds());
    ++i;
  }
  benchmark::DoNotOptimize(s.data());
  state.counters["px/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RasterLine)->Args({qm::NormWidth, 0})->Args({qm::NormWidth, 1})->Args({qm::ThickWidth, 1});

// A long line mostly outside a small viewport.
void BM_RasterLineClipped(benchmark::State& state) {
  Surface s = Screen();
  const Pen pen{14, qm::XORPut, 0xCCCC, qm::NormWidth};
  const qm::Rect clip{300, 200, 340, 240};
  for (auto _ : state) benchmark::DoNotOptimize(s.line(-5000, -3000, 6000, 4000, pen, clip));
}
BENCHMARK(BM_RasterLineClipped);

// Square bars of side arg; 640 clears the whole screen.
void BM_RasterFill(benchmark::State& state) {
  Surface s = Screen();
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(s.fill(0, 0, n - 1, n - 1, 1, s.bounds()));
  state.SetItemsProcessed(state.iterations() * n * std::min(n, 480));
}
BENCHMARK(BM_RasterFill)->Arg(16)->Arg(100)->Arg(640);

// Circles of radius 100; arg: thickness.
void BM_RasterEllipse(benchmark::State& state) {
  Surface s = Screen();
  const Pen pen{14, qm::CopyPut, 0xFFFF, static_cast<int>(state.range(0))};
  for (auto _ : state) benchmark::DoNotOptimize(s.ellipse(320, 240, 100, 83, pen, s.bounds()));
}
BENCHMARK(BM_RasterEllipse)->Arg(qm::NormWidth)->Arg(qm::ThickWidth);

// The photon picture: a 79 x 37 block stamped in XOR mode; arg 1 puts it
// across the screen's corner.
void BM_RasterPutImage(benchmark::State& state) {
  Surface s = Screen();
  s.fill(100, 100, 178, 136, 14, s.bounds());
  const qm::ImageBlock img = s.get_image(100, 100, 178, 136);
  const int x = state.range(0) ? 600 : 300, y = state.range(0) ? 460 : 200;
  for (auto _ : state) benchmark::DoNotOptimize(s.put_image(x, y, img, qm::XORPut, s.bounds()));
  state.SetItemsProcessed(state.iterations() * 79 * 37);
}
BENCHMARK(BM_RasterPutImage)->Arg(0)->Arg(1);

void BM_RasterGetImage(benchmark::State& state) {
  Surface s = Screen();
  for (auto _ : state) benchmark::DoNotOptimize(s.get_image(100, 100, 178, 136));
}
BENCHMARK(BM_RasterGetImage);

}  // namespace
