// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawing: one 52-character page line, as a string and character by
// character (the page writer's way), in the page fonts.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/text_render.h"

namespace {

using qm::TextClass;
using qm::TextSettings;

const std::string kLine = "Further experiments have been run in the last twenty";

TextSettings Style(int font, int size) {
  TextSettings ts;
  ts.font = font;
  ts.size = size;
  return ts;
}

// arg 0: font, arg 1: size, arg 2: text class, arg 3: 1 = one call per character.
void BM_DrawTextLine(benchmark::State& state) {
  const TextSettings ts = Style(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto tc = static_cast<TextClass>(state.range(2));
  const bool by_char = state.range(3) != 0;
  qm::Surface s;
  // The surface takes the size of the text class's screen: 320 x 200 for CGA, 640 x 350 for EGA,
  // 640 x 480 for VGA.
  s.reset(tc == TextClass::CGA ? 320 : 640, tc == TextClass::VGA ? 480 : tc == TextClass::EGA ? 350 : 200);
  const qm::Pen pen{14};
  // One fixed pitch, the width of a capital W, measured before the timed loop so that its cost
  // stays out of the result. Character i starts at i * pitch, the 52nd at 51 * pitch.
  const int pitch = qm::text_width("W", ts, tc);
  long pixels = 0;
  for (auto _ : state) {
    if (by_char) {
      for (std::size_t i = 0; i < kLine.size(); ++i)
        pixels += qm::draw_text(s, static_cast<int>(i) * pitch, 20, std::string_view(kLine).substr(i, 1),
                                ts, tc, pen, s.bounds());
    } else {
      pixels += qm::draw_text(s, 0, 20, kLine, ts, tc, pen, s.bounds());
    }
  }
  benchmark::DoNotOptimize(s.data());
  // kIsRate divides the total by the elapsed time, so the sum over the iterations goes in
  // undivided.
  state.counters["px/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
  state.counters["lines/s"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                                 benchmark::Counter::kIsRate);
}
// An Args row fills state.range(0) to state.range(3) in the order of ArgNames. Rows that differ
// just in by_char compare one call per line with 52.
BENCHMARK(BM_DrawTextLine)
    ->ArgNames({"font", "size", "class", "by_char"})
    ->Args({qm::SmallFont, 7, static_cast<int>(TextClass::VGA), 0})
    ->Args({qm::SmallFont, 7, static_cast<int>(TextClass::VGA), 1})
    ->Args({qm::SmallFont, 7, static_cast<int>(TextClass::CGA), 1})
    ->Args({qm::DefaultFont, 2, static_cast<int>(TextClass::VGA), 0})
    ->Args({qm::DefaultFont, 2, static_cast<int>(TextClass::VGA), 1});

void BM_TextWidthLine(benchmark::State& state) {
  const TextSettings ts = Style(qm::SmallFont, 7);
  int w = 0;
  for (auto _ : state) {
    w += qm::text_width(kLine, ts, TextClass::VGA);
    // Makes w count as used in each pass, so the compiler can't drop the measuring.
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_TextWidthLine);

}  // namespace
