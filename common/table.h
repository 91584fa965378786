// SPDX-License-Identifier: GPL-3.0-or-later
// Tables: bounded tables of signed 16-bit samples with Pascal index ranges,
// and the wave and photon tables the modules share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace qm {

// Entries Lo..Hi. A read outside the range gives the table's tail value (0
// unless set), and a write outside it is dropped: no access leaves the array.
template <int Lo, int Hi>
class Table {
 public:
  static constexpr int lo = Lo, hi = Hi, size = Hi - Lo + 1;

  constexpr Table() = default;
  // Entries Lo, Lo + 1, ... from `values`; every later entry, and every read
  // outside Lo..Hi, gives `tail`.
  template <std::size_t N>
  constexpr Table(const int (&values)[N], int tail) : tail_(static_cast<std::int16_t>(tail)) {
    static_assert(N <= static_cast<std::size_t>(size), "more values than entries");
    v_.fill(tail_);
    for (std::size_t i = 0; i < N; ++i) v_[i] = static_cast<std::int16_t>(values[i]);
  }

  constexpr int operator[](int i) const {
    return (i < Lo || i > Hi) ? tail_ : v_[static_cast<std::size_t>(i - Lo)];
  }
  constexpr void set(int i, int value) {
    if (i >= Lo && i <= Hi) v_[static_cast<std::size_t>(i - Lo)] = static_cast<std::int16_t>(value);
  }
  constexpr void fill(int value) { v_.fill(static_cast<std::int16_t>(value)); }
  constexpr void set_tail(int value) { tail_ = static_cast<std::int16_t>(value); }
  constexpr int tail() const { return tail_; }

 private:
  std::array<std::int16_t, static_cast<std::size_t>(size)> v_{};
  std::int16_t tail_ = 0;
};

using wavearraytype = Table<0, 450>;
using wavetype5 = Table<0, 84>;
using wavetype6 = Table<0, 252>;

// The beam-splitter's upright packet: horizontal offsets, indexed along the travel.
using wavetype6a = Table<0, 252>;

}  // namespace qm
