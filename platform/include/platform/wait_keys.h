// SPDX-License-Identifier: GPL-3.0-or-later
// What a key wait accepts and its go-on key. The program declares it at each
// wait (DeclareWaitKeys, in crt.h); the declaration is not traced and costs
// no time. The platform turns PgDn into the go-on key, and the back ends
// show the accepted keys (the help panel, the web page's buttons).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

// A key a reader can press, as a number: an ordinary key is its character
// code (letters upper-case), an extended key 0x100 plus its scan code.
inline constexpr int kKeyEnter = 13, kKeySpace = 32, kKeyEsc = 27, kKeyBs = 8, kKeyTab = 9;
inline constexpr int kKeyExtended = 0x100;
inline constexpr int kKeyUp = kKeyExtended + 72, kKeyLeft = kKeyExtended + 75, kKeyRight = kKeyExtended + 77,
                     kKeyDown = kKeyExtended + 80;

// The keys a wait's rule is asked about, in the order the help lists them.
inline constexpr std::array<int, 45> kReaderKeys = [] {
  std::array<int, 45> k{};
  std::size_t i = 0;
  for (int c : {kKeyEnter, kKeySpace, kKeyRight, kKeyUp, kKeyLeft, kKeyDown, kKeyEsc, kKeyBs, kKeyTab}) k[i++] = c;
  for (int c = 'A'; c <= 'Z'; ++c) k[i++] = c;
  for (int c = '0'; c <= '9'; ++c) k[i++] = c;
  return k;
}();

class WaitKeys {
 public:
  // No wait: nothing accepted, no go-on key.
  WaitKeys() = default;

  void accept(int key);
  bool accepts(int key) const;
  bool any() const { return mask_ != 0; }
  // The go-on key (one of the accepted keys); 0 for none (a menu).
  int go_on() const { return go_on_; }
  void set_go_on(int key) { go_on_ = accepts(key) ? key : 0; }
  // The go-on key a prompt names: the first accepted of Enter, Space, the
  // right arrow, the up arrow.
  void choose_go_on();

  // The accepted keys in kReaderKeys order.
  std::vector<int> keys() const;

  bool operator==(const WaitKeys&) const = default;

 private:
  std::uint64_t mask_ = 0;
  int go_on_ = 0;
};

// The line read's rule: the keys typed make the line (nothing a reader
// sees), Enter ends it and goes on.
WaitKeys line_read_keys();

// "Enter", "Space", "Right arrow", "Q", ...
std::string key_name(int key);

}  // namespace qm
