// SPDX-License-Identifier: GPL-3.0-or-later
// The platform layer's state for one run of the program: framebuffer,
// graphics state, virtual clock, trace and transcript sinks. Front ends and
// tests create a Runtime over a back end and run the program in it; program
// code never sees this header.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/backend.h"
#include "platform/cost_model.h"
#include "platform/key_gate.h"
#include "platform/line_sink.h"
#include "platform/raster.h"
#include "platform/text_render.h"

namespace qm {

struct LanguageTexts;

// Thrown by Halt(); caught by Runtime::run.
struct ProgramExit {
  int code;
};

struct RunOptions {
  LineSink* trace = nullptr;           // call trace; nullptr: none
  std::set<std::string> trace_ops;     // empty: every operation except PutPixel
  LineSink* transcript = nullptr;      // text pages; nullptr: none
  int fail_registration = 0;           // test hook: the n-th registration (1-based) fails
  // Platform operations the run may make; past it the run stops as at the
  // time limit (ops() tells which). 0: no limit. Catches endless loops that
  // cost no virtual time.
  std::int64_t max_ops = 0;
  // The language of the program's texts and those texts (nullptr: the
  // English in the code), as the front end chose them (platform/language.h).
  std::string language = "en";
  const LanguageTexts* texts = nullptr;
};

struct RunResult {
  enum How { Ended, Waiting, TimeLimit, Closed } how = Ended;
  int exit_code = 0;  // Ended: the program's code; Closed: 0
  std::int64_t now_us = 0;
};

struct GraphState {
  bool graphics = false;  // between a successful InitGraph and CloseGraph
  int driver = 0, mode = 0;
  int colors = 16;
  int result = grOk;
  int registrations = 0;
  Rect viewport;  // absolute, inclusive
  bool clip = true;
  int color = 15, bkcolor = 0;
  int write_mode = CopyPut;
  int line_style = SolidLn;
  std::uint16_t line_pattern = 0xFFFF;
  int thickness = NormWidth;
  int fill_pattern = SolidFill, fill_color = 15;
  TextSettings text;
};

class Runtime {
 public:
  Runtime(Backend& backend, RunOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // Runs entry with this runtime current; returns how the run ended.
  RunResult run(const std::function<void()>& entry);

  // The runtime of the run in progress (platform operations use it).
  static Runtime& current();
  // Whether a run is going on (current() is only for inside one).
  static bool running();

  Frame frame() const;
  std::int64_t now_us() const { return now_us_; }

  // --- used by the platform operations ---
  Backend& backend() { return backend_; }
  Surface& surface() { return surface_; }
  const Surface& surface() const { return surface_; }
  GraphState& state() { return gs_; }
  const GraphState& state() const { return gs_; }
  const RunOptions& options() const { return options_; }
  TextClass text_class() const;
  bool tracing(const char* op) const;
  void trace_line(const std::string& line);
  void transcript_line(const std::string& line);
  // Charge one operation of the given pixel count to the virtual clock and
  // let the back end pace and present.
  void charge(long pixels);
  void charge_fill(long pixels);  // a solid fill
  void charge_us(std::int64_t us);  // explicit time (Delay)
  void charge_poll();               // one KeyPressed poll
  // One platform operation made (each traced operation counts, traced or not).
  void count_op() {
    if (++ops_ > options_.max_ops && options_.max_ops > 0) throw Stop{Stop::TimeLimit};
  }
  std::int64_t ops() const { return ops_; }
  void set_cost_model(const CostModel& cost);  // chosen by InitGraph for the display class
  std::int64_t& clock() { return now_us_; }     // back ends move it on at key waits
  KeyGate& keys() { return keys_; }             // between the back end's keys and the program
  // The virtual time at which ReadKey last returned a key.
  std::int64_t last_key_us = 0;

 private:
  Backend& backend_;
  RunOptions options_;
  Surface surface_;
  GraphState gs_;
  CostModel cost_;
  std::int64_t now_us_ = 0;
  std::int64_t ops_ = 0;
  KeyGate keys_;
  Runtime* previous_ = nullptr;
};

}  // namespace qm
