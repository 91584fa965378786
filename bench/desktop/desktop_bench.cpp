// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the desktop back end that need a display (run it under
// xvfb-run with SDL_AUDIODRIVER=dummy):
//
//   qm_desktop_bench --startup LAUNCH_NS
//       start-up to the first presented frame: from LAUNCH_NS (CLOCK_REALTIME
//       in ns, taken just before the process was started) until the title
//       screen, the first frame the program waits on, is on the display.
//   qm_desktop_bench --paced
//       the wall time of Delay-paced sequences against their nominal time:
//       Delay loops, and tour paths whose keys come from their scripts while
//       the desktop back end paces and presents as it does for a user; then
//       the process's peak resident memory.
//   qm_desktop_bench --bare-loop SCALE
//       the yardstick for the presentation's CPU use: a bare SDL2 program
//       that uploads a full 640 x 480 frame and presents it, scaled to a
//       window of 640*SCALE x 480*SCALE, 60 times a second until it is
//       ended (SDL's software renderer where there is no GPU, as SDL picks).
//
// Output: one "name value..." line per figure.
#include <SDL.h>
#include <glob.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/crt.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/graph.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script.h"
#include "platform/runtime.h"
#include "shell/program.h"
#include "tests/campaign/tour.h"

namespace {

using namespace qm;

std::int64_t RealtimeNs() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

double SteadyS() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The desktop back end with the keys of a script: the desktop paces,
// presents and pumps events; the script's keys arrive at their times.
class ScriptedDesktop : public Backend {
 public:
  ScriptedDesktop(DesktopBackend& desktop, const std::string& keys, Adapter adapter)
      : d_(desktop), keys_(parse_key_script(keys), adapter, 3600000, sink_) {}

  // When the first key wait is reached (the title screen drawn).
  std::function<void(const Frame&, std::int64_t)> on_first_key;
  double opened_s = 0;            // wall time when the display opened
  std::int64_t opened_us = 0;     // virtual time then

  Adapter adapter() const override { return d_.adapter(); }
  bool open_display(int w, int h) override {
    const bool ok = d_.open_display(w, h);
    opened_s = SteadyS();
    return ok;
  }
  void close_display() override { d_.close_display(); }
  void sync(const Frame& f, std::int64_t now) override {
    if (opened_s > 0 && opened_us == 0) opened_us = now;
    keys_.sync(f, now);
    d_.sync(f, now);
  }
  bool key_waiting(const Frame& f, std::int64_t now) override {
    d_.key_waiting(f, now);  // pumps the window's events
    return keys_.key_waiting(f, now);
  }
  std::uint8_t read_key(const Frame& f, std::int64_t& now) override {
    if (on_first_key) {
      auto first = std::move(on_first_key);
      on_first_key = nullptr;
      first(f, now);
    }
    return keys_.read_key(f, now);
  }
  std::string read_line(const Frame& f, std::int64_t& now, bool) override {
    return read_line_from_keys(*this, f, now);
  }
  void speaker(int hz) override { d_.speaker(hz); }
  void write_stdout(std::string_view line) override { d_.write_stdout(line); }

  DesktopBackend& desktop() { return d_; }

 private:
  DesktopBackend& d_;
  std::ostringstream sink_;
  HeadlessBackend keys_;
};

DesktopOptions Window() {
  DesktopOptions o;
  o.scale = 1;
  o.mute = false;  // the audio device opens with the display, as for a user
  return o;
}

int Startup(std::int64_t launch_ns) {
  DesktopBackend desktop(Window());
  ScriptedDesktop b(desktop, "", Adapter::VGA);
  double present_s = 0;
  std::int64_t ready_ns = 0;
  b.on_first_key = [&](const Frame& f, std::int64_t now) {
    ready_ns = RealtimeNs();
    // The back end presents at its next frame tick; time one present.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const double t0 = SteadyS();
    desktop.sync(f, now);
    present_s = SteadyS() - t0;
    throw Stop{Stop::Closed};
  };
  Runtime rt(b, {});
  rt.run(QuantaMirage);
  if (ready_ns == 0) {
    std::cerr << "qm_desktop_bench: the program never waited for a key\n";
    return 1;
  }
  std::printf("startup_ms %.1f\n", static_cast<double>(ready_ns - launch_ns) / 1e6 + present_s * 1e3);
  return 0;
}

// Peak resident memory of the process so far, in kB.
long PeakRssKb() {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

void PrintPaced(const std::string& name, double nominal_ms, double wall_ms) {
  std::printf("paced %s|%.0f|%.0f|%+.2f\n", name.c_str(), nominal_ms, wall_ms, 100.0 * (wall_ms - nominal_ms) / nominal_ms);
  std::fflush(stdout);
}

// Delay loops inside the program's graphics mode: nominal time is the sum
// of the delays and the drawing's charged cost.
// At a speed other than x1 the nominal time is the virtual time over the speed.
void DelayLoop(DesktopBackend& desktop, const std::string& name, const std::function<void()>& body, double speed = 1) {
  ScriptedDesktop b(desktop, "", Adapter::VGA);
  Runtime rt(b, {});
  double t0 = 0;
  std::int64_t v0 = 0;
  const RunResult r = rt.run([&] {
    int driver = VGA, mode = VGAHi;
    InitGraph(driver, mode, "");
    SetBkColor(1);
    Delay(100);  // settle: the window is up and presenting
    t0 = SteadyS();
    v0 = Runtime::current().now_us();
    body();
    v0 = Runtime::current().now_us() - v0;
  });
  (void)r;
  PrintPaced(name, static_cast<double>(v0) / 1e3 / speed, (SteadyS() - t0) * 1e3);
}

constexpr const char* kDelaySequence = "Delay(50) x 40, Delay(500) x 2, Delay(1000) x 2";
void DelaySequence() {
  for (int i = 0; i < 40; ++i) Delay(50);
  for (int i = 0; i < 2; ++i) Delay(500);
  for (int i = 0; i < 2; ++i) Delay(1000);
}

void Paced() {
  DesktopBackend desktop(Window());
  DelayLoop(desktop, "Delay(1) x 2000", [] {
    for (int i = 0; i < 2000; ++i) Delay(1);
  });
  DelayLoop(desktop, "Delay(10) x 300 with a photon-sized XOR bar", [] {
    SetWriteMode(XORPut);
    for (int i = 0; i < 300; ++i) {
      Line(i, 100, i + 80, 140);
      Delay(10);
    }
  });
  DelayLoop(desktop, kDelaySequence, DelaySequence);
  for (const campaign::TourPath& p : campaign::Tour()) {
    if (p.name != "A4 mystery" && p.name != "A2 waves and plate" && p.name != "B2 difficult fight") continue;
    ScriptedDesktop b(desktop, p.keys, p.adapter);
    Runtime rt(b, {});
    const RunResult r = rt.run(QuantaMirage);
    const double wall_ms = (SteadyS() - b.opened_s) * 1e3;
    PrintPaced("tour: " + p.name, static_cast<double>(r.now_us - b.opened_us) / 1e3, wall_ms);
  }
}

// F7 twice: every paced wait takes a quarter of its time.
void PacedFast() {
  DesktopOptions o = Window();
  o.speed = 16;
  DesktopBackend fast(o);
  DelayLoop(fast, "at x4, the Delay(50), (500), (1000) sequence", DelaySequence, 4);
}

int PacedAll() {
  Paced();
  PacedFast();
  std::printf("peak_rss_kb %ld\n", PeakRssKb());
  return 0;
}

int BareLoop(int scale) {
  glob_t g{};
  const bool gpu = ::glob("/dev/dri/renderD*", 0, nullptr, &g) == 0 && g.gl_pathc > 0;
  ::globfree(&g);
  if (!gpu) SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::cerr << "qm_desktop_bench: " << SDL_GetError() << '\n';
    return 1;
  }
  SDL_Window* w = SDL_CreateWindow("bare loop", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640 * scale,
                                   480 * scale, 0);
  SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
  SDL_Texture* t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 640, 480) : nullptr;
  if (!t) {
    std::cerr << "qm_desktop_bench: " << SDL_GetError() << '\n';
    return 1;
  }
  std::vector<std::uint32_t> px(640 * 480);
  const std::uint64_t f = SDL_GetPerformanceFrequency();
  const std::uint64_t start = SDL_GetPerformanceCounter();
  for (std::uint32_t n = 0;; ++n) {
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
      if (ev.type == SDL_QUIT) return 0;
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | ((static_cast<std::uint32_t>(i) + n) & 0xFF);
    SDL_UpdateTexture(t, nullptr, px.data(), 640 * 4);
    SDL_RenderClear(r);
    SDL_RenderCopy(r, t, nullptr, nullptr);
    SDL_RenderPresent(r);
    // The next of 60 frames a second.
    const double next = static_cast<double>(n + 1) / 60.0;
    const double now = static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(f);
    if (next > now) SDL_Delay(static_cast<Uint32>((next - now) * 1000.0));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--bare-loop") == 0) return BareLoop(std::stoi(argv[2]));
  if (argc == 3 && std::strcmp(argv[1], "--startup") == 0) return Startup(std::stoll(argv[2]));
  if (argc == 2 && std::strcmp(argv[1], "--paced") == 0) return PacedAll();
  std::cerr << "usage: qm_desktop_bench --startup LAUNCH_NS | --paced | --bare-loop SCALE\n";
  return 2;
}
