// SPDX-License-Identifier: GPL-3.0-or-later
// The photon lab's build-up, headless: the wall time of a photon while the
// plate is still empty (the first 1 000) and once it holds 99 000 (photons
// 99 001 to 100 000). A dot must cost the same however full the plate is.
#include <benchmark/benchmark.h>

#include <chrono>
#include <sstream>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/runtime.h"
#include "shell/program.h"

namespace qm {
namespace {

// Notes the wall time at which the program asks for each key.
class StampingBackend : public HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;
  std::uint8_t read_key(const Frame& frame, std::int64_t& now_us) override {
    stamps.push_back(std::chrono::steady_clock::now());
    return HeadlessBackend::read_key(frame, now_us);
  }
  std::vector<std::chrono::steady_clock::time_point> stamps;
};

constexpr int kPhotons = 100000, kBlock = 1000;
// Keys before the first photon: the title, the introduction, D, the lab's
// first page.
constexpr int kBefore = 4;

void BM_PhotonBuildUp(benchmark::State& state) {
  double first = 0, late = 0;
  for (auto _ : state) {
    std::ostringstream out;
    StampingBackend backend(parse_key_script("{enter}{enter}D {space*100000}"), Adapter::VGA, 1000000000, out);
    Runtime rt(backend, {});
    rt.run(QuantaMirage);
    const auto& t = backend.stamps;
    // Photon i is sent between the reads of keys kBefore + i - 1 and kBefore + i.
    auto us = [&](int from, int to) {
      return std::chrono::duration<double, std::micro>(t.at(kBefore + to) - t.at(kBefore + from)).count();
    };
    first += us(0, kBlock) / kBlock;
    late += us(kPhotons - kBlock, kPhotons) / kBlock;
  }
  const auto n = static_cast<double>(state.iterations());
  state.counters["first_us"] = first / n;
  state.counters["late_us"] = late / n;
}
BENCHMARK(BM_PhotonBuildUp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace qm
