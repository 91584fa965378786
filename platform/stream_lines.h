// SPDX-License-Identifier: GPL-3.0-or-later
// A run's lines into a standard stream, each with its end (the native
// programs' files, pipes and terminal, and the tests' strings).
#pragma once

#include <ostream>
#include <string_view>

#include "platform/line_sink.h"

namespace qm {

class StreamLines final : public LineSink {
 public:
  explicit StreamLines(std::ostream& out) : out_(out) {}
  void line(std::string_view text) override { out_ << text << '\n'; }
  void flush() override { out_.flush(); }
  bool failed() const override { return out_.fail(); }

 private:
  std::ostream& out_;
};

}  // namespace qm
