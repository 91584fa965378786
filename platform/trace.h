// SPDX-License-Identifier: GPL-3.0-or-later
// Formatting of call-trace lines: "T Op args..." (see Runtime::tracing).
#pragma once

#include <string>
#include <string_view>

#include "platform/runtime.h"

namespace qm {

// A PutImage mode, traced by name.
struct PutMode {
  int mode;
};

namespace trace_detail {

inline void arg(std::string& s, int v) {
  s += ' ';
  s += std::to_string(v);
}
inline void arg(std::string& s, bool v) { s += v ? " 1" : " 0"; }
inline void arg(std::string& s, std::string_view v) {
  s += " \"";
  for (char c : v) {
    if (c == '"' || c == '\\') s += '\\';
    s += c;
  }
  s += '"';
}
inline void arg(std::string& s, PutMode m) {
  static constexpr const char* kNames[] = {"COPY", "XOR", "OR", "AND", "NOT"};
  s += ' ';
  s += (m.mode >= 0 && m.mode <= 4) ? kNames[m.mode] : std::to_string(m.mode);
}

}  // namespace trace_detail

// Counts the operation `op` and writes its trace line at the current virtual
// time, if traced.
template <typename... Args>
void trace(const char* op, const Args&... args) {
  Runtime& rt = Runtime::current();
  rt.count_op();
  if (!rt.tracing(op)) return;
  std::string s = std::to_string(rt.now_us() / 1000);
  s += ' ';
  s += op;
  (trace_detail::arg(s, args), ...);
  rt.trace_line(s);
}

}  // namespace qm
