// SPDX-License-Identifier: GPL-3.0-or-later
// Back end for unattended runs: keys from a script, a virtual clock only (it
// never sleeps and never reads the wall clock), no picture and no sound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "platform/backend.h"
#include "platform/headless/key_script.h"
#include "platform/line_sink.h"

namespace qm {

class HeadlessBackend : public Backend {
 public:
  // KeyPressed polls in a row that may answer "no key" once the script is
  // used up; the next one ends the run as a wait for a key.
  static constexpr long kIdlePollLimit = 100000;

  // `out` receives the program's standard output lines.
  HeadlessBackend(KeyScript keys, Adapter adapter, std::int64_t max_ms, LineSink& out);
  // The same into a standard stream (the web page never makes one).
  HeadlessBackend(KeyScript keys, Adapter adapter, std::int64_t max_ms, std::ostream& out);

  Adapter adapter() const override { return adapter_; }
  bool open_display(int width, int height) override;
  void close_display() override {}
  void sync(const Frame& frame, std::int64_t now_us) override;
  bool key_waiting(const Frame& frame, std::int64_t now_us) override;
  std::uint8_t read_key(const Frame& frame, std::int64_t& now_us) override;
  std::string read_line(const Frame& frame, std::int64_t& now_us, bool display_open) override;
  int peek_key() override;
  void speaker(int) override {}
  void write_stdout(std::string_view line) override;

  // Script keys consumed so far. An extended key is one script key: it counts
  // once, as soon as its 0 has been read.
  int keys_read() const { return keys_read_; }

 private:
  // When script entry i can be read. A key without a wait was typed ahead and
  // is there as soon as the one before it has been read.
  std::int64_t available_at(std::size_t i) const;
  void stop_if_asked() const;

  HeadlessBackend(KeyScript keys, Adapter adapter, std::int64_t max_ms, std::unique_ptr<LineSink> out);

  KeyScript keys_;
  Adapter adapter_;
  std::int64_t max_us_;
  std::unique_ptr<LineSink> owned_out_;
  LineSink& out_;
  std::size_t next_ = 0;
  std::int64_t last_read_us_ = 0;  // start-up counts as the read before the first key
  long idle_polls_ = 0;
  int keys_read_ = 0;
};

}  // namespace qm
