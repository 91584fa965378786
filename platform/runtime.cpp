// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/runtime.h"


namespace qm {

namespace {

Runtime* g_current = nullptr;

constexpr std::array<std::uint32_t, 16> kEgaPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
// CGA mode 0, palette 0: values 1..3 show light green, light red, yellow.
constexpr std::array<std::uint32_t, 3> kCgaPalette0 = {0x55FF55, 0xFF5555, 0xFFFF55};

}  // namespace

Runtime::Runtime(Backend& backend, RunOptions options)
    : backend_(backend), options_(std::move(options)), cost_(kCostVga) {}

Runtime::~Runtime() {
  if (g_current == this) g_current = previous_;
}

// Dereferences without a check, so call it only while running() is true.
Runtime& Runtime::current() { return *g_current; }

bool Runtime::running() { return g_current != nullptr; }

RunResult Runtime::run(const std::function<void()>& entry) {
  // Keeping the outer runtime lets one run nest inside another; each way out below makes it
  // current again.
  previous_ = g_current;
  g_current = this;
  RunResult r;
  try {
    entry();
    r.how = RunResult::Ended;
    r.exit_code = 0;
  } catch (const ProgramExit& e) {
    r.how = RunResult::Ended;
    r.exit_code = e.code;
  } catch (const Stop& s) {
    // The operation limit in count_op() throws the same Stop as the time limit, so both end as
    // TimeLimit.
    switch (s.kind) {
      case Stop::Closed: r.how = RunResult::Closed; break;
      case Stop::ScriptDone: r.how = RunResult::Waiting; break;
      case Stop::TimeLimit: r.how = RunResult::TimeLimit; break;
    }
    r.exit_code = 0;
  } catch (...) {
    // An exception of another kind still silences the speaker and restores the outer runtime
    // before it goes on to the caller, but the sinks are not flushed.
    g_current = previous_;
    backend_.speaker(0);
    throw;
  }
  backend_.speaker(0);
  if (options_.trace) options_.trace->flush();
  if (options_.transcript) options_.transcript->flush();
  g_current = previous_;
  r.now_us = now_us_;
  return r;
}

Frame Runtime::frame() const {
  Frame f;
  f.width = surface_.width();
  f.height = surface_.height();
  f.pixels = surface_.data();
  f.rgb = kEgaPalette;
  // The mask keeps the index inside the 16 entries: a bkcolor of 17 shows as colour 1.
  f.rgb[0] = kEgaPalette[static_cast<std::size_t>(gs_.bkcolor & 15)];
  if (gs_.colors == 4) {
    for (std::size_t i = 0; i < kCgaPalette0.size(); ++i) f.rgb[i + 1] = kCgaPalette0[i];
    // Higher values repeat the four colours by their low two bits: 4 shows the background, 6 the
    // light red of entry 2.
    for (std::size_t i = 4; i < 16; ++i) f.rgb[i] = f.rgb[i & 3];
  }
  return f;
}

TextClass Runtime::text_class() const { return text_class_for(surface_.width(), surface_.height()); }

bool Runtime::tracing(const char* op) const {
  if (!options_.trace) return false;
  // PutPixel is traced only when trace_ops names it.
  if (options_.trace_ops.empty()) return std::string_view(op) != "PutPixel";
  return options_.trace_ops.count(op) != 0;
}

// Needs a trace sink: call it only after tracing() has returned true.
void Runtime::trace_line(const std::string& line) { options_.trace->line(line); }

// Each line goes out at once, to a file or a pipe as to a terminal: a screen
// reader or a speech pipe reads the page while the window shows it.
void Runtime::transcript_line(const std::string& line) {
  if (!options_.transcript) return;
  options_.transcript->line(line);
  options_.transcript->flush();
}

void Runtime::set_cost_model(const CostModel& cost) { cost_ = cost; }

void Runtime::charge(long pixels) {
  // The clock moves before sync(), so the back end gets the time at which the operation is
  // finished.
  now_us_ += cost_.cost(pixels);
  backend_.sync(frame(), now_us_);
}

void Runtime::charge_fill(long pixels) {
  now_us_ += cost_.fill_cost(pixels);
  backend_.sync(frame(), now_us_);
}

void Runtime::charge_us(std::int64_t us) {
  now_us_ += us;
  backend_.sync(frame(), now_us_);
}

void Runtime::charge_poll() { charge_us(cost_.poll_us); }

}  // namespace qm
