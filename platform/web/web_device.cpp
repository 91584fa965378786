// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_device.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <vector>

#include "platform/pacer.h"
#include "platform/web/web_keys.h"
#include "platform/web/web_messages.h"
#include "platform/web/web_moments.h"

// The page's side of the seam. Everything the page and this file share goes
// through quoted Module properties (Module["qm…"]), so that a minifier keeps
// their names:
//   qmOpenDisplay(w, h), qmCloseDisplay(), qmPresent(buffer, at, w, h, y0, y1,
//   background): the whole w x h frame as R, G, B, A bytes at offset `at` of
//   the wasm memory `buffer`, of which rows [y0, y1) are new; background is
//   the 0xRRGGBB of colour 0, for the bold view
//   qmKeys: key codes typed, oldest first, until the back end takes them;
//   qmWake(): set while a wait could end early
//   qmTone(hz, in_ms): the speaker's tone from in_ms from now on (the
//   program runs ahead of the clock between presents)
//   qmStdout(line), qmEnded(code, message)
//   qmControls: controls pressed (platform/controls.h's Control, 7 for another
//   key while the help panel is open), oldest first
//   qmShowControls(paused, speed, muted, help, bold): the controls' state to show;
//   help is the help panel's lines (one per line) while it is open, else ""
//   qmMuted, qmBold: whether the sound starts off, the bold view on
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
  if (Module["qmPresent"]) Module["qmPresent"](HEAPU8.buffer, rgba, w, h, y0, y1, background);
});

EM_JS(int, qm_js_keys_pending, (), {
  var q = Module["qmKeys"];
  return q ? q.length : 0;
});

EM_JS(int, qm_js_take_key, (), {
  var q = Module["qmKeys"];
  if (!q || !q.length) return -1;
  return q.shift() & 255;
});

// The program has read a key typed on the page.
EM_JS(void, qm_js_key_read, (), {
  Module["qmKeysRead"] = (Module["qmKeysRead"] || 0) + 1;
});

EM_JS(void, qm_js_set_waiting, (int on), {
  Module["qmWaitingForKey"] = !!on;
  if (on && Module["qmFirstWaitMs"] === undefined) Module["qmFirstWaitMs"] = performance.now();
});

// Gives the browser its turn until a key is typed (the page calls qmWake) or
// ms have passed; with ms < 0 only a key or a control ends it, so that no
// timer wakes an idle page.
EM_ASYNC_JS(void, qm_js_wait_key, (int ms), {
  await new Promise(function(resolve) {
    var timer = 0;
    var done = function() {
      clearTimeout(timer);
      if (Module["qmWake"] === done) Module["qmWake"] = null;
      resolve();
    };
    if (ms >= 0) timer = setTimeout(done, ms);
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

// The program's Sound and NoSound calls, for tests, each at the moment of
// the page's clock it belongs to (made in_ms ahead of it).
EM_JS(void, qm_js_sound_log, (int hz, double in_ms), {
  var log = Module["qmSoundLog"];
  if (!log) log = Module["qmSoundLog"] = [];
  log.push([performance.now() + in_ms, hz]);
});

EM_JS(void, qm_js_tone, (int hz, double in_ms), {
  if (Module["qmTone"]) Module["qmTone"](hz, in_ms);
});

EM_JS(int, qm_js_take_control, (), {
  var q = Module["qmControls"];
  if (!q || !q.length) return -1;
  return q.shift();
});

EM_JS(int, qm_js_muted_at_start, (), { return Module["qmMuted"] ? 1 : 0; });

EM_JS(int, qm_js_bold_at_start, (), { return Module["qmBold"] ? 1 : 0; });

EM_JS(void, qm_js_show_controls, (int paused, int speed, int muted, const char* help, int bold), {
  if (Module["qmShowControls"]) Module["qmShowControls"](!!paused, speed, !!muted, UTF8ToString(help), !!bold);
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

constexpr int kMaxSleepMs = 250;  // one sleep at most
constexpr int kOtherKey = 7;      // the page's code for a key that closes the help panel
constexpr std::int64_t kStartTurnUs = 50000;  // a start script gives the browser its turn this often
constexpr std::int64_t kPresentUs = 1000000 / 8;  // the animation's presents at most this often

}  // namespace

LiveDevice::Traits WebDevice::traits() const {
  Traits t;
  // The page draws the help panel over the canvas as text, legible at any
  // size of the canvas.
  t.help_as_text = true;
  t.start_turn_us = kStartTurnUs;
  // A present costs the browser a frame of its compositor whatever the rows
  // (it scales and draws the whole canvas); between presents the program
  // runs ahead of the clock, so that it wakes once per present. A heat then
  // costs, against a bare canvas loop (tests/web/cost.mjs), 0.32 of it at 15
  // presents a second, 0.19 to 0.26 at 10 and about 0.21 at 8: 8 keeps it
  // under a quarter on a noisy machine. A key wait or a pause is shown at
  // once.
  t.present_us = kPresentUs;
  return t;
}

std::int64_t WebDevice::clock_us() const { return static_cast<std::int64_t>(emscripten_get_now() * 1000.0); }

bool WebDevice::open(int width, int height) {
  qm_js_open_display(width, height);
  display_ = true;
  return true;
}

void WebDevice::close() {
  display_ = false;
  qm_js_close_display();
}

bool WebDevice::present(const Frame& f, int y0, int y1, bool) {
  if (!display_ || f.width <= 0 || f.height <= 0 || !f.pixels) return false;
  if (y1 > y0) {
    // Canvas pixels are R, G, B, A bytes: little-endian 0xAABBGGRR.
    std::array<std::uint32_t, 16> lut;
    for (std::size_t i = 0; i < lut.size(); ++i) {
      const std::uint32_t c = f.rgb[i];
      lut[i] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
    // The whole frame stays here, so that the page reads it in place.
    const std::size_t w = static_cast<std::size_t>(f.width);
    rgba_.resize(w * static_cast<std::size_t>(f.height));
    rows_as_pixels(f, y0, y1, lut, rgba_.data() + static_cast<std::size_t>(y0) * w);
    qm_js_present(rgba_.data(), f.width, f.height, y0, y1, static_cast<int>(f.rgb[0] & 0xFFFFFF));
  }
  return true;
}

void WebDevice::wait(Wait how, std::int64_t us) {
  const std::int64_t ms = std::max<std::int64_t>(us / 1000, 1);
  switch (how) {
    case Wait::Poll: return;  // the page's queues are read directly
    case Wait::Tick:
      // A sleep since the last tick gave the browser its turn already.
      if (clock_us() - last_turn_ < Pacer::kFrameUs) return;
      qm_js_yield();
      break;
    case Wait::Sleep: emscripten_sleep(static_cast<unsigned>(std::min<std::int64_t>(ms, kMaxSleepMs))); break;
    // Both wake when the page types a key or presses a control; while the
    // run stands still nothing else can end the wait.
    case Wait::Input: qm_js_wait_key(static_cast<int>(std::min<std::int64_t>(ms, kMaxSleepMs))); break;
    case Wait::Idle: qm_js_wait_key(-1); break;
  }
  last_turn_ = clock_us();
}

std::optional<DeviceInput> WebDevice::next_input() {
  DeviceInput in;
  for (int c; (c = qm_js_take_control()) >= 0;) {
    // A key pressed while the help panel is open comes as kOtherKey: it
    // only closes the panel.
    if (c == kOtherKey) return in;
    if (c <= static_cast<int>(Control::Bold)) {
      in.control = static_cast<Control>(c);
      return in;
    }
  }
  const int key = qm_js_take_key();
  if (key < 0) return std::nullopt;
  // A key the page typed was meant for the program, even if the help panel
  // opened meanwhile: it waits in the buffer.
  in.closes_help = false;
  in.codes.push_back(static_cast<char>(key));
  if (key == 0) {
    const int scan = qm_js_take_key();
    in.codes.push_back(static_cast<char>(scan < 0 ? 0 : scan));
  }
  return in;
}

void WebDevice::waiting_for_key(bool on) { qm_js_set_waiting(on ? 1 : 0); }

void WebDevice::tone(int hz, int in_us) { qm_js_tone(hz, static_cast<double>(in_us) / 1000.0); }

void WebDevice::program_sound(int hz, int in_us) { qm_js_sound_log(hz, static_cast<double>(in_us) / 1000.0); }

void WebDevice::share_moment(const KeyJournal& journal, MomentCause cause) {
  // F2 is the page's own: it shows the link to the moment kept here.
  if (cause == MomentCause::KeyRead) qm_js_key_read();
  if (cause != MomentCause::Asked) web_page_moment(journal.script());
}

void WebDevice::show_controls(const Controls& controls, const std::vector<std::string>& help) {
  std::string text;
  for (const std::string& line : help) text += line + "\n";
  qm_js_show_controls(controls.paused(), controls.speed(), controls.muted(), text.c_str(), controls.bold());
}

void WebDevice::write_line(std::string_view line) { qm_js_stdout(std::string(line).c_str()); }

// A note for the reader goes on the page's status line, as a sentence.
void WebDevice::note(const std::string& message) {
  std::string s = message;
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  web_page_note(s + ".");
}

void WebDevice::show_wait_keys(const WaitKeys& keys) { web_show_wait_keys(keys); }

bool web_page_muted() { return qm_js_muted_at_start() != 0; }

bool web_page_bold() { return qm_js_bold_at_start() != 0; }

std::string web_page_parameter(const std::string& name) {
  char buf[64];
  const int n = qm_js_page_parameter(name.c_str(), buf, static_cast<int>(sizeof buf));
  // A value too long for the buffer is no value the front end knows.
  if (n < 0 || n >= static_cast<int>(sizeof buf)) return "?";
  return std::string(buf, static_cast<std::size_t>(n));
}

void web_page_ended(int exit_code, const std::string& message) { qm_js_ended(exit_code, message.c_str()); }

}  // namespace qm
