// Bounded tables of signed 16-bit samples with Pascal index ranges.
#pragma once

#include <array>
#include <cstdint>

namespace qm {

// Entries Lo..Hi. A read outside the range gives the table's tail value (0
// unless set), and a write outside it is dropped: no access leaves the array.
template <int Lo, int Hi>
class Table {
 public:
  static constexpr int lo = Lo, hi = Hi;
  int operator[](int i) const { return (i < Lo || i > Hi) ? tail_ : v_[static_cast<std::size_t>(i - Lo)]; }
  void set(int i, int value) {
    if (i >= Lo && i <= Hi) v_[static_cast<std::size_t>(i - Lo)] = static_cast<std::int16_t>(value);
  }
  void fill(int value) { v_.fill(static_cast<std::int16_t>(value)); }
  void set_tail(int value) { tail_ = static_cast<std::int16_t>(value); }

 private:
  std::array<std::int16_t, Hi - Lo + 1> v_{};
  std::int16_t tail_ = 0;
};

using wavearraytype = Table<0, 450>;
using wavetype5 = Table<0, 84>;
using wavetype6 = Table<0, 252>;

}  // namespace qm
