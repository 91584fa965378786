// SPDX-License-Identifier: GPL-3.0-or-later
// Chance for the photon lab: a pseudo-random generator owned by the run's
// state and seeded by the run (xoshiro256**, seeded through splitmix64),
// with the few draws the lab needs written out here: a key script must give
// the same dots in every build, and the standard library's distributions
// differ between libraries.
#pragma once

#include <cmath>
#include <cstdint>

namespace qm {

class Chance {
 public:
  void Seed(std::uint64_t seed) {
    for (std::uint64_t& word : s_) {
      seed += 0x9e3779b97f4a7c15ULL;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
      z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
      word = z ^ (z >> 31);
    }
  }
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
  }
  // Uniform in [0, 1), 53 bits.
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  // Uniform whole number in [0, n), n > 0.
  int Below(int n) { return static_cast<int>(Uniform() * n); }
  // True with probability p.
  bool WithChance(double p) { return Uniform() < p; }
  // Waiting time to the next event of a Poisson stream of `rate` events per
  // unit time: exponential with mean 1 / rate.
  double Gap(double rate) { return -std::log1p(-Uniform()) / rate; }

 private:
  static constexpr std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
  std::uint64_t s_[4] = {1, 2, 3, 4};  // until seeded
};

}  // namespace qm
