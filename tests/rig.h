// SPDX-License-Identifier: GPL-3.0-or-later
// Test fixture: the program's platform over the headless back end, with the
// trace and transcript captured in memory.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/runtime.h"
#include "platform/stream_lines.h"

namespace qm::test {

struct Rig {
  std::ostringstream out, trace, transcript;
  StreamLines trace_sink{trace}, transcript_sink{transcript};
  HeadlessBackend backend;
  Runtime runtime;

  explicit Rig(const std::string& keys = "", Adapter adapter = Adapter::VGA,
               std::vector<std::string> trace_ops = {}, int fail_registration = 0)
      : backend(parse_key_script(keys), adapter, 3600000, out),
        runtime(backend, options(trace_ops, fail_registration)) {}

  RunResult run(const std::function<void()>& body) { return runtime.run(body); }

  // Trace lines without their time stamps.
  std::vector<std::string> calls() const {
    std::vector<std::string> v;
    std::istringstream in(trace.str());
    for (std::string line; std::getline(in, line);) v.push_back(line.substr(line.find(' ') + 1));
    return v;
  }
  std::vector<std::string> transcript_lines() const {
    std::vector<std::string> v;
    std::istringstream in(transcript.str());
    for (std::string line; std::getline(in, line);) v.push_back(line);
    return v;
  }

 private:
  RunOptions options(const std::vector<std::string>& trace_ops, int fail_registration) {
    RunOptions o;
    o.trace = &trace_sink;
    o.trace_ops = {trace_ops.begin(), trace_ops.end()};
    o.transcript = &transcript_sink;
    o.fail_registration = fail_registration;
    return o;
  }
};

// Enters a graphics mode directly (driver, mode) for tests of single operations.
void EnterGraphics(int driver, int mode);

}  // namespace qm::test
