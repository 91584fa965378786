// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wait_keys.h"

#include "platform/language.h"

namespace qm {

namespace {

// Keeps the keys a wait takes as bits of mask_, where bit i stands for kReaderKeys[i]. Setting,
// testing and listing keys all go through this lookup, so they agree on the numbering, and a key
// outside the table gives -1 and is never accepted. The choice of go-on key reads the same mask,
// so it must follow the accept calls.
int index_of(int key) {
  for (std::size_t i = 0; i < kReaderKeys.size(); ++i)
    if (kReaderKeys[i] == key) return static_cast<int>(i);
  return -1;
}

}  // namespace

void WaitKeys::accept(int key) {
  // The mask has 64 bits, so an index must stay below 64.
  if (const int i = index_of(key); i >= 0) mask_ |= std::uint64_t{1} << i;
}

bool WaitKeys::accepts(int key) const {
  const int i = index_of(key);
  return i >= 0 && ((mask_ >> i) & 1) != 0;
}

void WaitKeys::choose_go_on() {
  // Stays 0, meaning no key, when none of the candidates is accepted.
  go_on_ = 0;
  // The order is the priority: with Space and Up accepted but not Enter, Space wins.
  for (int k : {kKeyEnter, kKeySpace, kKeyRight, kKeyUp})
    if (accepts(k)) {
      go_on_ = k;
      return;
    }
}

std::vector<int> WaitKeys::keys() const {
  std::vector<int> out;
  for (int k : kReaderKeys)
    if (accepts(k)) out.push_back(k);
  return out;
}

WaitKeys line_read_keys() {
  WaitKeys k;
  k.accept(kKeyEnter);
  k.set_go_on(kKeyEnter);
  return k;
}

std::string key_name(int key) {
  switch (key) {
    case kKeyEnter: return std::string(Said("key name", "Enter"));
    case kKeySpace: return std::string(Said("key name", "Space"));
    case kKeyEsc: return std::string(Said("key name", "Esc"));
    case kKeyBs: return std::string(Said("key name", "Backspace"));
    case kKeyTab: return std::string(Said("key name", "Tab"));
    case kKeyUp: return std::string(Said("key name", "Up arrow"));
    case kKeyDown: return std::string(Said("key name", "Down arrow"));
    case kKeyLeft: return std::string(Said("key name", "Left arrow"));
    case kKeyRight: return std::string(Said("key name", "Right arrow"));
    default: break;
  }
  // Codes 33 to 126 are visible ASCII: 65 gives "A", while 127 falls through to "key 127".
  if (key > 32 && key < 127) return std::string(1, static_cast<char>(key));
  return "key " + std::to_string(key);
}

}  // namespace qm
