// SPDX-License-Identifier: GPL-3.0-or-later
// Where a run's lines of text go (its trace, transcript and standard
// output), one at a time without their ends. Kept apart from the standard
// streams so that the web page carries no stream or locale code:
// platform/stream_lines.h puts the lines into a std::ostream.
#pragma once

#include <functional>
#include <string_view>
#include <utility>

namespace qm {

class LineSink {
 public:
  virtual ~LineSink() = default;
  virtual void line(std::string_view text) = 0;
  // Lines given so far go out now (a transcript read while it is written).
  virtual void flush() {}
  // Lines can no longer go out (a pipe nobody reads).
  virtual bool failed() const { return false; }
};

// Each line to a function; a text that holds line ends is that many lines,
// as a stream would have them.
class LineFunction final : public LineSink {
 public:
  explicit LineFunction(std::function<void(std::string_view)> each) : each_(std::move(each)) {}
  void line(std::string_view text) override {
    for (auto end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
      each_(text.substr(0, end));
      text.remove_prefix(end + 1);
    }
    each_(text);
  }

 private:
  std::function<void(std::string_view)> each_;
};

}  // namespace qm
