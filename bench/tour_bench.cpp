// SPDX-License-Identifier: GPL-3.0-or-later
// The tour of every menu path, headless as qm-replay runs it (no trace, no
// transcript): how much faster than real time the program runs. "speedup" is
// the virtual time of the runs divided by the wall time they took.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <string>

#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/runtime.h"
#include "shell/program.h"
#include "tests/campaign/tour.h"

namespace qm {
namespace {

// Runs one path from start-up; its virtual time in us.
std::int64_t RunPath(const campaign::TourPath& p) {
  std::ostringstream out;
  HeadlessBackend backend(parse_key_script(p.keys), p.adapter, 3600000, out);
  Runtime rt(backend, {});
  const RunResult r = rt.run(QuantaMirage);
  return r.now_us;
}

void Report(benchmark::State& state, std::int64_t virtual_us, double wall_s) {
  state.counters["virtual_s"] = static_cast<double>(virtual_us) / 1e6 / static_cast<double>(state.iterations());
  state.counters["speedup"] = wall_s > 0 ? static_cast<double>(virtual_us) / 1e6 / wall_s : 0;
}

void BM_TourWhole(benchmark::State& state) {
  const auto paths = campaign::Tour();
  std::int64_t virtual_us = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state)
    for (const auto& p : paths) virtual_us += RunPath(p);
  Report(state, virtual_us, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
BENCHMARK(BM_TourWhole)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TourPath(benchmark::State& state) {
  const campaign::TourPath p = campaign::Tour().at(static_cast<std::size_t>(state.range(0)));
  state.SetLabel(p.name);
  std::int64_t virtual_us = 0;
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) virtual_us += RunPath(p);
  Report(state, virtual_us, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}
BENCHMARK(BM_TourPath)->DenseRange(0, static_cast<int>(campaign::Tour().size()) - 1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace qm
