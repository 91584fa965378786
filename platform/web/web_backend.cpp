#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/controls.h"
#include "platform/moments/fast_forward.h"
#include "platform/moments/key_journal.h"
#include "platform/pacer.h"
#include "platform/web/web_moments.h"

// The page's side of the seam. Everything the page and this file share goes
// through quoted Module properties (Module["qm…"]), so that a minifier keeps
// their names:
//   qmOpenDisplay(w, h), qmCloseDisplay(), qmPresent(rgba, w, h, y0, y1,
//   background): background is the 0xRRGGBB of colour 0, for the bold view
//   qmKeys: key codes typed, oldest first; qmWake(): set while a read waits
//   qmTone(hz), qmStdout(line), qmEnded(code, message)
//   qmControls: controls pressed (platform/controls.h's Control, 6 for another
//   key while the help panel is open), oldest first
//   qmShowControls(paused, speed, muted, help): the controls' state to show;
//   help is the help panel's lines (one per line) while it is open, else ""
//   qmMuted: whether the sound starts off
//   qmWaitingForKey, qmKeysRead, qmFirstWaitMs, qmSoundLog: the run's state,
//   for the page and for tests.

// clang-format off
EM_JS(void, qm_js_open_display, (int w, int h), {
  Module["qmWaitingForKey"] = false;
  if (Module["qmOpenDisplay"]) Module["qmOpenDisplay"](w, h);
});

EM_JS(void, qm_js_close_display, (), {
  if (Module["qmCloseDisplay"]) Module["qmCloseDisplay"]();
});

EM_JS(void, qm_js_present, (const void* rgba, int w, int h, int y0, int y1, int background), {
  if (Module["qmPresent"]) {
    Module["qmPresent"](HEAPU8.subarray(rgba, rgba + w * (y1 - y0) * 4), w, h, y0, y1, background);
  }
});

EM_JS(int, qm_js_keys_pending, (), {
  var q = Module["qmKeys"];
  return q ? q.length : 0;
});

EM_JS(int, qm_js_take_key, (), {
  var q = Module["qmKeys"];
  if (!q || !q.length) return -1;
  Module["qmKeysRead"] = (Module["qmKeysRead"] || 0) + 1;
  return q.shift() & 255;
});

EM_JS(void, qm_js_set_waiting, (int on), {
  Module["qmWaitingForKey"] = !!on;
  if (on && Module["qmFirstWaitMs"] === undefined) Module["qmFirstWaitMs"] = performance.now();
});

// Gives the browser its turn until a key is typed (the page calls qmWake) or
// ms have passed.
EM_ASYNC_JS(void, qm_js_wait_key, (int ms), {
  await new Promise(function(resolve) {
    var timer = 0;
    var done = function() {
      clearTimeout(timer);
      if (Module["qmWake"] === done) Module["qmWake"] = null;
      resolve();
    };
    timer = setTimeout(done, ms);
    Module["qmWake"] = done;
  });
});

// Gives the browser its turn (events, painting) and comes back as soon as it
// is done: a message, unlike setTimeout(0), is not held back to 4 ms.
EM_ASYNC_JS(void, qm_js_yield, (), {
  await new Promise(function(resolve) {
    var c = Module["qmYieldChannel"];
    if (!c) c = Module["qmYieldChannel"] = new MessageChannel();
    c.port1.onmessage = function() { resolve(); };
    c.port2.postMessage(0);
  });
});

// The program's Sound and NoSound calls, for tests.
EM_JS(void, qm_js_sound_log, (int hz), {
  var log = Module["qmSoundLog"];
  if (!log) log = Module["qmSoundLog"] = [];
  log.push([performance.now(), hz]);
});

EM_JS(void, qm_js_tone, (int hz), {
  if (Module["qmTone"]) Module["qmTone"](hz);
});

EM_JS(int, qm_js_take_control, (), {
  var q = Module["qmControls"];
  if (!q || !q.length) return -1;
  return q.shift();
});

EM_JS(int, qm_js_muted_at_start, (), { return Module["qmMuted"] ? 1 : 0; });

EM_JS(void, qm_js_show_controls, (int paused, int speed, int muted, const char* help), {
  if (Module["qmShowControls"]) Module["qmShowControls"](!!paused, speed, !!muted, UTF8ToString(help));
});

EM_JS(void, qm_js_stdout, (const char* s), {
  var line = UTF8ToString(s);
  if (Module["qmStdout"]) Module["qmStdout"](line); else console.log(line);
});

EM_JS(int, qm_js_page_parameter, (const char* name, char* out, int cap), {
  var v = "";
  try { v = new URLSearchParams(location.search).get(UTF8ToString(name)) || ""; } catch (e) {}
  stringToUTF8(v, out, cap);
  return lengthBytesUTF8(v);
});

EM_JS(void, qm_js_ended, (int code, const char* message), {
  Module["qmWaitingForKey"] = false;
  Module["qmExitCode"] = code;
  if (Module["qmTone"]) Module["qmTone"](0);
  if (Module["qmEnded"]) Module["qmEnded"](code, UTF8ToString(message));
});
// clang-format on

namespace qm {

namespace {

constexpr int kKeyWaitMs = 1000;            // a key wait looks again at least this often
constexpr int kMaxSleepMs = 250;            // one sleep at most
constexpr int kOtherKey = 6;                // the page's code for a key that closes the help panel
constexpr std::int64_t kStartYieldUs = 50000;  // a start script gives the browser its turn this often

std::int64_t real_us() { return static_cast<std::int64_t>(emscripten_get_now() * 1000.0); }

}  // namespace

struct WebBackend::Impl final : PacingHost {
  explicit Impl(const WebOptions& o) : opt(o), controls(pace, o.speed, qm_js_muted_at_start() != 0) {}

  WebOptions opt;
  bool display = false;

  // What the page shows.
  ShownFrame shown;
  bool force_present = true;
  std::vector<std::uint32_t> rgba;

  // Real time, in us since start: the clock that virtual time is paced against.
  std::int64_t t0 = real_us();
  Pacer pace;
  Controls controls;
  int program_hz = 0;  // the tone the program asked for; silent while muted or held

  KeyJournal journal;                // the keys read, for the moment link (F2)
  std::optional<FastForward> start;  // the #keys= script, while it has keys left
  std::int64_t last_start_yield = 0;

  std::int64_t elapsed() const override { return real_us() - t0; }

  // --- controls ---

  // Takes the controls pressed on the page and shows what they changed.
  void take_controls(const Frame& f) {
    for (int c; (c = qm_js_take_control()) >= 0;) {
      if (c == kOtherKey) {
        controls.other_key(elapsed());
      } else if (c <= static_cast<int>(Control::Sound)) {
        controls.apply(static_cast<Control>(c), elapsed());
      }
    }
    if (!controls.take_changed()) return;
    // The page draws the help panel over the canvas as text, legible at any
    // size of the canvas.
    std::string help;
    if (controls.help())
      for (const std::string& line : controls.help_lines(false)) help += line + "\n";
    qm_js_show_controls(controls.paused(), controls.speed(), controls.muted(), help.c_str());
    sound();
    present_if_changed(f);
  }

  void sound() { qm_js_tone(controls.muted() || controls.held() ? 0 : program_hz); }

  // While the run is held, keys wait: the program neither reads nor sees them.
  void hold(const Frame& f) {
    take_controls(f);
    pace.hold(*this, f);
  }

  bool fast_forwarding() const { return start.has_value(); }

  // The start script is used up: show where it got to and go on live.
  void go_live(const Frame& f, std::int64_t now) {
    const int tone = start->tone();
    start.reset();
    pace.resync();
    pace.sync(now, elapsed());
    force_present = true;
    present_if_changed(f);
    pace.ticked(elapsed());
    program_hz = std::max(tone, 0);
    sound();
    web_page_moment(journal.script());
  }

  // --- presenting ---

  // The rows [y0, y1) of f that differ from what the page shows; all of them
  // when the size or the colours changed.
  void changed_rows(const Frame& f, int& y0, int& y1) const { shown.changed_rows(f, y0, y1); }

  void present(const Frame& f, int y0, int y1) {
    force_present = false;
    if (!display || f.width <= 0 || f.height <= 0 || !f.pixels) return;
    const std::size_t w = static_cast<std::size_t>(f.width);
    if (y1 > y0) {
      const std::size_t first = static_cast<std::size_t>(y0) * w, count = static_cast<std::size_t>(y1 - y0) * w;
      rgba.resize(count);
      // Canvas pixels are R, G, B, A bytes: little-endian 0xAABBGGRR.
      std::array<std::uint32_t, 16> lut;
      for (std::size_t i = 0; i < lut.size(); ++i) {
        const std::uint32_t c = f.rgb[i];
        lut[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
      }
      for (std::size_t i = 0; i < count; ++i) rgba[i] = lut[f.pixels[first + i] & 15];
      qm_js_present(rgba.data(), f.width, f.height, y0, y1, static_cast<int>(f.rgb[0] & 0xFFFFFF));
    }
    shown.shown(f, y0, y1);
  }

  void present_if_changed(const Frame& f) {
    int y0, y1;
    changed_rows(f, y0, y1);
    if (force_present || y1 > y0) present(f, y0, y1);
  }

  // --- pacing (the loop is the Pacer's) ---

  // Presents a changed screen and gives the browser its turn.
  void tick(const Frame& f) override {
    present_if_changed(f);
    qm_js_yield();
    take_controls(f);
  }

  // The program has run up to virtual time now: during the start script
  // nothing is paced or presented, but the page stays responsive.
  void sync(const Frame& f, std::int64_t now) {
    if (!fast_forwarding()) {
      pace.run_sync(*this, f, now);
      return;
    }
    if (start->past_limit(now)) {
      go_live(f, now);
      return;
    }
    const std::int64_t e = elapsed();
    if (e - last_start_yield >= kStartYieldUs) {
      last_start_yield = e;
      qm_js_yield();
    }
  }

  // Sleeps with the browser free; held, until a control (or a key) wakes it.
  void wait(const Frame& f, std::int64_t us) override {
    const std::int64_t ms = std::clamp<std::int64_t>(us / 1000, 1, pace.paused() ? kKeyWaitMs : kMaxSleepMs);
    if (pace.paused()) {
      qm_js_wait_key(static_cast<int>(ms));
    } else {
      emscripten_sleep(static_cast<unsigned>(ms));
    }
    take_controls(f);
  }

};

WebBackend::WebBackend(const WebOptions& options) : impl_(std::make_unique<Impl>(options)) {
  if (!options.start_keys.empty()) impl_->start.emplace(options.start_keys);
}

WebBackend::~WebBackend() = default;

Adapter WebBackend::adapter() const { return impl_->opt.adapter; }

bool WebBackend::open_display(int width, int height) {
  Impl& s = *impl_;
  if (width <= 0 || height <= 0) return false;
  qm_js_open_display(width, height);
  s.display = true;
  s.shown.forget();
  s.force_present = true;
  s.pace.resync();
  return true;
}

void WebBackend::close_display() {
  Impl& s = *impl_;
  s.display = false;
  s.shown.forget();
  qm_js_close_display();
}

void WebBackend::sync(const Frame& frame, std::int64_t now_us) { impl_->sync(frame, now_us); }

bool WebBackend::key_waiting(const Frame& frame, std::int64_t now_us) {
  Impl& s = *impl_;
  if (s.start) return s.start->key_waiting(frame, now_us);
  s.hold(frame);
  return s.journal.available(static_cast<std::size_t>(qm_js_keys_pending()), now_us);
}

std::uint8_t WebBackend::read_key(const Frame& frame, std::int64_t& now_us) {
  Impl& s = *impl_;
  if (s.opt.on_key_read) s.opt.on_key_read();
  if (s.start) {
    const std::uint8_t k = s.start->read_key(frame, now_us, s.journal);
    // Live from the moment the script's last key is read.
    if (!s.start->running()) s.go_live(frame, now_us);
    return k;
  }
  s.hold(frame);
  if (qm_js_keys_pending() == 0 || s.pace.paused()) {
    s.present_if_changed(frame);
    s.pace.ticked(s.elapsed());
    qm_js_set_waiting(1);
    while (qm_js_keys_pending() == 0 || s.pace.paused()) {
      qm_js_wait_key(kKeyWaitMs);
      s.take_controls(frame);
    }
    qm_js_set_waiting(0);
    s.pace.key_read(now_us, s.elapsed());
  }
  const std::size_t buffered = static_cast<std::size_t>(qm_js_keys_pending());
  const int key = qm_js_take_key();
  const auto code = static_cast<std::uint8_t>(key < 0 ? 0 : key);
  s.journal.read(code, buffered, now_us);
  web_page_moment(s.journal.script());
  return code;
}

std::string WebBackend::read_line(const Frame& frame, std::int64_t& now_us, bool) {
  // Without a display the page's console shows the program's lines, and the
  // line is typed on the page all the same.
  return read_line_from_keys(*this, frame, now_us);
}

void WebBackend::speaker(int hz) {
  Impl& s = *impl_;
  if (s.fast_forwarding()) {
    s.start->speaker(hz < 0 ? 0 : hz);
    return;
  }
  s.program_hz = hz < 0 ? 0 : hz;
  qm_js_sound_log(s.program_hz);
  s.sound();
}

void WebBackend::set_extra_help(std::vector<std::string> lines) { impl_->controls.set_extra_help(std::move(lines)); }

void WebBackend::write_stdout(std::string_view line) { qm_js_stdout(std::string(line).c_str()); }

std::string web_page_parameter(const std::string& name) {
  char buf[64];
  const int n = qm_js_page_parameter(name.c_str(), buf, static_cast<int>(sizeof buf));
  // A value too long for the buffer is no value the front end knows.
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return "?";
  return std::string(buf, static_cast<std::size_t>(n));
}

void web_page_ended(int exit_code, const std::string& message) { qm_js_ended(exit_code, message.c_str()); }

}  // namespace qm
