// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/desktop_device.h"

#include <SDL.h>
#include <fcntl.h>
#include <glob.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/bold_view.h"
#include "platform/controls.h"
#include "platform/desktop/frame_scaler.h"
#include "platform/desktop/speaker.h"
#include "platform/desktop/x11_window.h"
#include "platform/output/output_file.h"
#include "platform/moments/key_journal.h"
#include "platform/pacer.h"
#include "platform/png/png.h"
#include "platform/window_scale.h"

namespace qm {

namespace {

constexpr int kSignalCheckMs = 1000;         // a key wait wakes this often
constexpr int kUnitW = 640, kUnitH = 480;    // the window at scale 1

std::int64_t steady_us() {
  using namespace std::chrono;
  return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
}

// The largest 4:3 rectangle centred in an output of w x h.
SDL_Rect letterbox(int w, int h) {
  int rw = w, rh = w * 3 / 4;
  if (rh > h) {
    rh = h;
    rw = h * 4 / 3;
  }
  return SDL_Rect{(w - rw) / 2, (h - rh) / 2, rw, rh};
}

// The scan code ReadKey gives after the 0 of an extended key; 0 for none.
int extended_scan(SDL_Scancode sc, Uint16 mod) {
  switch (sc) {
    case SDL_SCANCODE_UP: return 72;
    case SDL_SCANCODE_DOWN: return 80;
    case SDL_SCANCODE_LEFT: return 75;
    case SDL_SCANCODE_RIGHT: return 77;
    case SDL_SCANCODE_HOME: return 71;
    case SDL_SCANCODE_END: return 79;
    case SDL_SCANCODE_PAGEUP: return 73;
    case SDL_SCANCODE_PAGEDOWN: return 81;
    case SDL_SCANCODE_INSERT: return 82;
    case SDL_SCANCODE_DELETE: return 83;
    default: break;
  }
  // F1 and F5 to F10 are the back end's controls.
  if (sc >= SDL_SCANCODE_F2 && sc <= SDL_SCANCODE_F4) return 59 + (sc - SDL_SCANCODE_F1);
  // With Num Lock on the keypad types digits, which arrive as text input.
  if (mod & KMOD_NUM) return 0;
  switch (sc) {
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    default: return 0;
  }
}

// The controls around the program (F1, F5 to F10, Pause).
std::optional<Control> control_of(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_F1: return Control::Help;
    case SDL_SCANCODE_F5:
    case SDL_SCANCODE_PAUSE: return Control::Pause;
    case SDL_SCANCODE_F6: return Control::Slower;
    case SDL_SCANCODE_F7: return Control::Faster;
    case SDL_SCANCODE_F8: return Control::NormalSpeed;
    case SDL_SCANCODE_F9: return Control::Sound;
    case SDL_SCANCODE_F10: return Control::Bold;
    default: return std::nullopt;
  }
}

// Keys that close the help panel: all but the modifiers and lock keys.
bool is_modifier(SDL_Scancode sc) {
  return (sc >= SDL_SCANCODE_LCTRL && sc <= SDL_SCANCODE_RGUI) || sc == SDL_SCANCODE_CAPSLOCK ||
         sc == SDL_SCANCODE_NUMLOCKCLEAR || sc == SDL_SCANCODE_SCROLLLOCK || sc == SDL_SCANCODE_MODE;
}

// Whether the pixels of a window format are 32 bits with 8-bit channels,
// as FrameScaler writes them.
bool packed_8bit(Uint32 format) {
  int bpp = 0;
  Uint32 r = 0, g = 0, b = 0, a = 0;
  if (SDL_BYTESPERPIXEL(format) != 4 || !SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a)) return false;
  for (Uint32 m : {r, g, b})
    if (m != 0xFFu && m != 0xFF00u && m != 0xFF0000u && m != 0xFF000000u) return false;
  return true;
}

// Keys that give a control character and no text input.
int control_code(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_RETURN2:
    case SDL_SCANCODE_KP_ENTER: return 13;
    case SDL_SCANCODE_ESCAPE: return 27;
    case SDL_SCANCODE_BACKSPACE: return 8;
    case SDL_SCANCODE_TAB: return 9;
    default: return -1;
  }
}

// Video with a real display only: SDL would otherwise fall back to its
// offscreen driver when there is none. SDL_VIDEODRIVER, when set, decides.
bool init_video() {
  const char* chosen = std::getenv("SDL_VIDEODRIVER");
  if (chosen && *chosen) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  // Without a session directory the Wayland library complains on standard
  // error before failing.
  const bool wayland = std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR");
  // The X server may refuse a connection for a moment while it is busy
  // (seen with a virtual server that clients come and go from): with DISPLAY
  // set, X is tried a few times before the others.
  const char* display = std::getenv("DISPLAY");
  const int x11_tries = display && *display ? 5 : 1;
  for (const char* name : {"x11", "wayland", "kmsdrm"}) {
    if (!wayland && std::strcmp(name, "wayland") == 0) continue;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
    const int tries = std::strcmp(name, "x11") == 0 ? x11_tries : 1;
    for (int i = 0; i < tries; ++i) {
      if (i > 0) SDL_Delay(100);
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    }
  }
  return false;
}

// Whether OpenGL could run on a GPU here (there is a DRM render node).
// Without one it is a software rasterizer, which takes some 60 ms to load
// and more CPU a frame than SDL's own software renderer.
bool have_gpu() {
  glob_t g{};
  const bool found = ::glob("/dev/dri/renderD*", 0, nullptr, &g) == 0 && g.gl_pathc > 0;
  ::globfree(&g);
  return found;
}

void say(const std::string& message) { std::cerr << "quantamirage: " << message << std::endl; }

// SIGINT, SIGTERM and SIGHUP (the terminal closed) end the run at once,
// wherever it is, with the outputs written as at any close. The handler notes
// the signal and writes to two pipes: a thread reading the first posts
// SDL_QUIT, which wakes an event wait even when it was about to block, and
// the second wakes the wait for standard input. (SDL's own handlers only note
// a signal for the next pump, so one that came just before a wait blocked was
// seen when the wait timed out.)
std::atomic<bool> g_signalled{false};
int g_to_thread[2] = {-1, -1};
int g_to_stdin_wait[2] = {-1, -1};

extern "C" void on_quit_signal(int) {
  const int saved = errno;
  g_signalled.store(true);
  const char b = 's';
  // A full pipe already holds a wake-up.
  const ssize_t to_thread = ::write(g_to_thread[1], &b, 1);
  const ssize_t to_stdin_wait = ::write(g_to_stdin_wait[1], &b, 1);
  static_cast<void>(to_thread);
  static_cast<void>(to_stdin_wait);
  errno = saved;
}

class SignalWatch {
 public:
  SignalWatch() {
    g_signalled.store(false);
    ::signal(SIGPIPE, SIG_IGN);  // a closed standard output is a failed write, not the end
    if (::pipe2(g_to_thread, O_CLOEXEC) != 0 || ::pipe2(g_to_stdin_wait, O_CLOEXEC | O_NONBLOCK) != 0) return;
    ::fcntl(g_to_thread[1], F_SETFL, O_NONBLOCK);
    thread_ = std::thread([] {
      for (;;) {
        char b = 0;
        const ssize_t n = ::read(g_to_thread[0], &b, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n != 1 || b == 'q') return;
        SDL_Event ev{};
        ev.type = SDL_QUIT;
        SDL_PushEvent(&ev);
      }
    });
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
      struct sigaction old {};
      ::sigaction(kSignals[i], nullptr, &old);
      if (old.sa_handler == SIG_IGN) continue;  // started ignoring it (a background job): it stays so
      struct sigaction sa {};
      sa.sa_handler = on_quit_signal;
      sigemptyset(&sa.sa_mask);
      sa.sa_flags = 0;  // no restart: a wait in progress returns at once
      installed_[i] = ::sigaction(kSignals[i], &sa, &saved_[i]) == 0;
    }
  }
  ~SignalWatch() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
      if (installed_[i]) ::sigaction(kSignals[i], &saved_[i], nullptr);
    if (thread_.joinable()) {
      const char q = 'q';
      while (::write(g_to_thread[1], &q, 1) < 0 && errno == EAGAIN) std::this_thread::yield();
      thread_.join();
    }
    for (int* p : {g_to_thread, g_to_stdin_wait}) {
      for (int i = 0; i < 2; ++i) {
        if (p[i] >= 0) ::close(p[i]);
        p[i] = -1;
      }
    }
  }
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Whether the watch is up (else SDL's own handlers are the fallback).
  bool active() const { return thread_.joinable(); }
  // Whether one of the signals has come.
  static bool signalled() { return g_signalled.load(); }

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  std::thread thread_;
  struct sigaction saved_[std::size(kSignals)] {};
  bool installed_[std::size(kSignals)] = {};
};


// The window, the sound card and the quit signals.
struct DesktopState {
  using Wait = LiveDevice::Wait;

  explicit DesktopState(const DesktopOptions& o) : opt(o), muted(o.mute) {}

  SignalWatch signals;  // first in, last out: SDL is still up while its thread posts
  DesktopOptions opt;
  bool video = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* frame_tex = nullptr;  // the screen, one texel per pixel
  // Without a GPU the window's own surface, written row by row where the
  // screen changed: a software renderer would scale the whole frame each time.
  bool use_surface = false;
  SDL_Surface* surface = nullptr;  // the window surface the last present wrote
  int surface_w = 0, surface_h = 0;
  FrameScaler scaler;
  int tex_w = 0, tex_h = 0;
  bool fullscreen = false;
  bool bold = false;                 // the bold view (F10)
  std::vector<std::uint32_t> plain;  // the scaled picture before the bold view, on the window surface
  int windowed_w = 0, windowed_h = 0;  // the window's size before full screen
  std::vector<std::uint32_t> argb;
  std::string mark;  // the controls' state, for the title
  // Where the run is, on the window for tools: "live K" or "waiting K",
  // K the keys read live; empty until the run is live.
  std::string state;
  long live_keys = 0;

  void set_state(const char* what) {
    state = std::string(what) + " " + std::to_string(live_keys);
    publish_window_state(window, state.c_str());
  }

  std::optional<SDL_Event> waited;  // the event that ended a wait, not yet taken

  Speaker speaker;
  bool audio_tried = false;
  bool muted = false;

  ~DesktopState() { close_window(); }

  void open_audio() {
    if (audio_tried) return;
    audio_tried = true;
    std::string error;
    if (!speaker.open(&error)) say("no audio device (" + error + "); running without sound");
  }

  bool create_window() {
    // The largest scale in quarter steps that fits the desktop, with room
    // for the window's title bar; a larger --scale is cut down to it.
    SDL_Rect usable{0, 0, kUnitW, kUnitH + kTitleBarAllowance};
    const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0;
    const ScaleChoice scale = choose_window_scale(opt.scale, known, usable.w, usable.h, kUnitW, kUnitH);
    if (scale.cut) {
      say("--scale " + scale_name(opt.scale) + " does not fit the desktop (" + std::to_string(usable.w) + "x" +
          std::to_string(usable.h) + "); using --scale " + scale_name(scale.quarters));
    }
    const int w = scaled_length(kUnitW, scale.quarters), h = scaled_length(kUnitH, scale.quarters);
    // A window larger than a small screen is put at its top left corner, not
    // centred off its edges.
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    if (known && (w > usable.w || h > usable.h)) {
      x = usable.x;
      y = usable.y;
    }
    const bool gpu = have_gpu();
    if (!gpu) {
      // SDL's software renderer, and a window surface that does not probe
      // OpenGL either; SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION in
      // the environment still decide.
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (opt.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(title().c_str(), x, y, w, h, flags);
    if (!window) {
      say(std::string("cannot open a window: ") + SDL_GetError());
      return false;
    }
    fullscreen = opt.fullscreen;
    windowed_w = w;
    windowed_h = h;
    SDL_SetWindowMinimumSize(window, kUnitW / 2, kUnitH / 2);
    // Without a GPU, and unless a render driver is asked for, the window
    // surface; its pixels must be in a layout FrameScaler writes.
    const char* driver = std::getenv("SDL_RENDER_DRIVER");
    use_surface = !gpu && !(driver && *driver) && packed_8bit(SDL_GetWindowPixelFormat(window));
    if (!state.empty()) publish_window_state(window, state.c_str());
    if (use_surface) {
      SDL_StartTextInput();
      return true;
    }
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      say(std::string("cannot draw into the window: ") + SDL_GetError());
      SDL_DestroyWindow(window);
      window = nullptr;
      return false;
    }
    SDL_StartTextInput();
    return true;
  }

  std::string title() const { return "QUANTAMIRAGE" + mark; }

  void destroy_textures() {
    if (frame_tex) SDL_DestroyTexture(frame_tex);
    frame_tex = nullptr;
    tex_w = tex_h = 0;
  }

  void close_window() {
    destroy_textures();
    if (renderer) SDL_DestroyRenderer(renderer);
    unmap_before_destroy(window);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    surface = nullptr;
    use_surface = false;
  }

  // --- presenting ---

  // Shows f; only its rows [y0, y1) are new (all of them: `all`). False
  // when they could not be shown.
  bool present(const Frame& f, int y0, int y1, bool all) {
    if (!window) return false;
    if (use_surface) return present_on_surface(f, y0, y1, all);
    if (!renderer) return false;
    const bool have = f.width > 0 && f.height > 0 && f.pixels;
    if (have) {
      if (!frame_tex || tex_w != f.width || tex_h != f.height) {
        destroy_textures();
        frame_tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, f.width,
                                      f.height);
        if (!frame_tex) return false;
        SDL_SetTextureScaleMode(frame_tex, SDL_ScaleModeNearest);
        tex_w = f.width;
        tex_h = f.height;
        y0 = 0;
        y1 = f.height;
      }
      if (y1 > y0) {
        std::array<std::uint32_t, 16> lut;
        for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = 0xFF000000u | f.rgb[i];
        // In the bold view the background is clear, so that copies of the
        // picture one device pixel to the right and below show through it.
        if (bold) lut[0] &= 0x00FFFFFFu;
        rows_as_pixels(f, y0, y1, lut, argb);
        const SDL_Rect rows{0, y0, f.width, y1 - y0};
        SDL_UpdateTexture(frame_tex, &rows, argb.data(), f.width * 4);
      }
    }

    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (have && frame_tex) {
      int ow = 0, oh = 0;
      SDL_GetRendererOutputSize(renderer, &ow, &oh);
      const SDL_Rect dst = letterbox(ow, oh);
      if (bold) {
        SDL_SetRenderDrawColor(renderer, f.rgb[0] >> 16 & 0xFF, f.rgb[0] >> 8 & 0xFF, f.rgb[0] & 0xFF, 255);
        SDL_RenderFillRect(renderer, &dst);
        SDL_RenderSetClipRect(renderer, &dst);
        SDL_SetTextureBlendMode(frame_tex, SDL_BLENDMODE_BLEND);
        for (const auto& [dx, dy] : {std::pair{1, 1}, std::pair{0, 1}, std::pair{1, 0}}) {
          const SDL_Rect shifted{dst.x + dx, dst.y + dy, dst.w, dst.h};
          SDL_RenderCopy(renderer, frame_tex, nullptr, &shifted);
        }
      } else {
        SDL_SetTextureBlendMode(frame_tex, SDL_BLENDMODE_NONE);
      }
      SDL_RenderCopy(renderer, frame_tex, nullptr, &dst);
      SDL_RenderSetClipRect(renderer, nullptr);
    }
    SDL_RenderPresent(renderer);
    return true;
  }

  // Writes the rows [y0, y1) of f, scaled, into the window surface and
  // shows only the window rows they cover; `all`: the whole window.
  bool present_on_surface(const Frame& f, int y0, int y1, bool all) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) {
      surface = nullptr;
      return false;
    }
    if (s != surface || s->w != surface_w || s->h != surface_h) all = true;
    surface = s;
    surface_w = s->w;
    surface_h = s->h;
    const bool have = f.width > 0 && f.height > 0 && f.pixels;
    const SDL_Rect dst = letterbox(s->w, s->h);
    if (have && scaler.layout(f.width, f.height, dst.w, dst.h)) all = true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    if (all) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    int d0 = 0, d1 = 0;
    if (have) {
      if (all) {
        y0 = 0;
        y1 = f.height;
      }
      std::array<std::uint32_t, 16> lut;
      for (std::size_t i = 0; i < lut.size(); ++i)
        lut[i] = SDL_MapRGB(s->format, f.rgb[i] >> 16 & 0xFF, f.rgb[i] >> 8 & 0xFF, f.rgb[i] & 0xFF);
      scaler.out_rows(y0, y1, d0, d1);
      const std::size_t pitch = static_cast<std::size_t>(s->pitch) / 4;
      auto* origin = static_cast<std::uint32_t*>(s->pixels) + static_cast<std::size_t>(dst.y) * pitch +
                     static_cast<std::size_t>(dst.x);
      if (bold) {
        // The plain picture first, then its bold view: the rows changed and
        // the one under them, which the last changed row widens into.
        const std::size_t w = static_cast<std::size_t>(dst.w);
        plain.resize(w * static_cast<std::size_t>(dst.h));
        scaler.draw(f, lut, d0, d1, plain.data(), w);
        d1 = std::min(d1 + 1, dst.h);
        bold_rows(plain.data(), w, origin, pitch, dst.w, d0, d1, lut[0]);
      } else {
        scaler.draw(f, lut, d0, d1, origin, pitch);
      }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (all) {
      SDL_UpdateWindowSurface(window);
    } else if (d1 > d0) {
      const SDL_Rect rows{dst.x, dst.y + d0, dst.w, d1 - d0};
      SDL_UpdateWindowSurfaceRects(window, &rows, 1);
    }
    return true;
  }

  // --- inputs ---

  void toggle_fullscreen() {
    if (!window) return;
    fullscreen = !fullscreen;
    if (fullscreen) SDL_GetWindowSize(window, &windowed_w, &windowed_h);
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back in a window, the size is set again: without a window manager no
    // resize would be reported and the picture would be laid out for the
    // full screen.
    if (!fullscreen && windowed_w > 0) SDL_SetWindowSize(window, windowed_w, windowed_h);
  }

  // Saves the screen as a new file, quantamirage-YYYYMMDD-HHMMSS.png, or
  // with -1, -2, ... after the stamp when that name is taken: an existing
  // file is never replaced.
  void screenshot(const Frame& f) {
    if (f.width <= 0 || f.height <= 0 || !f.pixels) return;
    std::vector<unsigned char> png;
    std::string error;
    if (!encode_png(f, png, &error)) {
      say("cannot save a screenshot: " + error);
      return;
    }
    char stamp[64];
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(stamp, sizeof stamp, "quantamirage-%Y%m%d-%H%M%S", &local);
    int e = EEXIST;
    std::string name;
    for (int i = 0; e == EEXIST && i < 10000; ++i) {
      name = std::string(stamp) + (i ? "-" + std::to_string(i) : "") + ".png";
      if (create_output_file(name, png, &e, &error)) {
        say("screenshot saved as " + name);
        return;
      }
    }
    say("cannot save a screenshot: " + error);
  }


  // A key that went down, as the live back end takes it.
  static DeviceInput press(const SDL_KeyboardEvent& k) {
    const SDL_Scancode sc = k.keysym.scancode;
    const Uint16 mod = k.keysym.mod;
    const bool alt = (mod & KMOD_ALT) != 0;
    DeviceInput in;
    in.repeat = k.repeat != 0;
    if (alt && sc == SDL_SCANCODE_F4) {
      in.kind = DeviceInput::Closed;
      return in;
    }
    if ((in.control = control_of(sc))) return in;
    in.closes_help = !is_modifier(sc);
    if (sc == SDL_SCANCODE_F11 || (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER))) {
      in.action = DeviceInput::FullScreen;
    } else if (sc == SDL_SCANCODE_F12) {
      in.action = DeviceInput::Screenshot;
    } else if (sc == SDL_SCANCODE_F2) {
      in.action = DeviceInput::Moment;
    } else if (const int code = control_code(sc); code >= 0) {
      in.codes.push_back(static_cast<char>(code));
    } else if (const int scan = extended_scan(sc, mod)) {
      in.codes = {'\0', static_cast<char>(scan)};
    }
    return in;
  }

  // An SDL event as an input; nothing for the events the back end ignores.
  static std::optional<DeviceInput> input_of(const SDL_Event& ev) {
    DeviceInput in;
    switch (ev.type) {
      case SDL_QUIT: in.kind = DeviceInput::Closed; return in;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE: in.kind = DeviceInput::Closed; return in;
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: in.kind = DeviceInput::Exposed; return in;
          default: return std::nullopt;
        }
      case SDL_RENDER_TARGETS_RESET: in.kind = DeviceInput::Exposed; return in;
      // Textures lost their contents: upload the whole screen again.
      case SDL_RENDER_DEVICE_RESET: in.kind = DeviceInput::Lost; return in;
      case SDL_KEYDOWN: return press(ev.key);
      case SDL_TEXTINPUT:
        in.kind = DeviceInput::Text;
        // Printable ASCII only; other characters have no code the program reads.
        for (const char* p = ev.text.text; *p; ++p) {
          const auto c = static_cast<unsigned char>(*p);
          if (c >= 32 && c < 127) in.codes.push_back(static_cast<char>(c));
        }
        return in;
      default: return std::nullopt;
    }
  }

  std::optional<DeviceInput> next_input() {
    DeviceInput closed;
    closed.kind = DeviceInput::Closed;
    if (SignalWatch::signalled()) return closed;
    for (;;) {
      SDL_Event ev;
      if (waited) {
        ev = *waited;
        waited.reset();
      } else if (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) <= 0) {
        return std::nullopt;
      }
      if (std::optional<DeviceInput> in = input_of(ev)) return in;
    }
  }

  // Without a window only a signal or a quit event can come: either ends the run.
  void check_closed() {
    if (SignalWatch::signalled()) throw Stop{Stop::Closed};
    SDL_PumpEvents();
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
      if (ev.type == SDL_QUIT) throw Stop{Stop::Closed};
  }

  void wait(Wait how, std::int64_t us) {
    if (SignalWatch::signalled()) return;  // next_input says so
    const int ms = static_cast<int>(std::clamp<std::int64_t>(us / 1000, 1, kSignalCheckMs));
    switch (how) {
      case Wait::Poll:
      case Wait::Tick: SDL_PumpEvents(); return;
      case Wait::Sleep: SDL_Delay(static_cast<Uint32>(ms)); return;
      case Wait::Input:
      case Wait::Idle: break;
    }
    if (!window) {
      SDL_Delay(static_cast<Uint32>(std::min(ms, 50)));
      SDL_PumpEvents();
      return;
    }
    int wait_ms = ms;
    if (how == Wait::Idle) {
      // An idle sound card is closed; the wait wakes when it may be.
      const std::int64_t idle = speaker.idle_in_us();
      if (idle == 0) speaker.suspend_if_idle();
      if (idle > 0) wait_ms = static_cast<int>(std::min<std::int64_t>(idle / 1000 + 1, wait_ms));
    }
    // The wait pumps the window system's events before it returns; signals
    // wake it at once.
    SDL_Event ev;
    if (!waited && SDL_WaitEventTimeout(&ev, wait_ms)) waited = ev;
  }

  // A line on standard output, which may be a pipe nobody reads any more
  // (SIGPIPE is ignored): the failure is told once and the program goes on.
  void to_stdout(std::string_view line) {
    errno = 0;
    std::cout << line << std::endl;
    if (std::cout || stdout_failed) return;
    stdout_failed = true;
    say(std::string("cannot write to standard output: ") + std::strerror(errno ? errno : EIO));
  }
  bool stdout_failed = false;

  // --- standard input, without a window ---

  // One byte of standard input; false at its end. Signals still end the run.
  bool stdin_byte(char& c) {
    for (;;) {
      pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {g_to_stdin_wait[0], POLLIN, 0}};
      const int r = ::poll(p, g_to_stdin_wait[0] >= 0 ? 2 : 1, 250);
      check_closed();
      if (r < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (r == 0 || !(p[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      const ssize_t n = ::read(STDIN_FILENO, &c, 1);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      return n == 1;
    }
  }

  std::string stdin_line() {
    std::string line;
    char c;
    while (stdin_byte(c) && c != '\n')
      if (line.size() < kLineKept) line += c;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
};

// The state above, with SDL started before it and stopped after it.
class DesktopDevice final : public LiveDevice {
 public:
  explicit DesktopDevice(const DesktopOptions& options) : s_(std::make_unique<DesktopState>(options)) {
    // The quit signals are the SignalWatch's, not SDL's.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, s_->signals.active() ? "1" : "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_Init(0);
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) say(std::string("cannot start SDL events: ") + SDL_GetError());
    if (const char* display = std::getenv("DISPLAY"); display && *display) ignore_late_wakeup_errors();
    s_->video = init_video();
  }
  ~DesktopDevice() override {
    s_.reset();
    SDL_Quit();
  }
  DesktopDevice(const DesktopDevice&) = delete;
  DesktopDevice& operator=(const DesktopDevice&) = delete;

  Traits traits() const override {
    Traits t;
    t.display = s_->video;
    t.screenshots = true;
    t.start_turn_us = Pacer::kFrameUs;  // a close or a signal is answered at once
    return t;
  }

  std::int64_t clock_us() const override { return steady_us(); }

  bool open(int, int) override {
    if (!s_->video) return false;
    if (!s_->window && !s_->create_window()) return false;
    if (!s_->muted) s_->open_audio();
    return true;
  }
  void close() override { s_->close_window(); }
  bool full_screen() const override { return s_->fullscreen; }
  bool present(const Frame& f, int y0, int y1, bool whole) override { return s_->present(f, y0, y1, whole); }

  void wait(Wait how, std::int64_t us) override { s_->wait(how, us); }
  std::optional<DeviceInput> next_input() override { return s_->next_input(); }
  void waiting_for_key(bool on) override {
    if (on) s_->set_state("waiting");
    // The key starts whatever comes next, perhaps with sound.
    if (!on) s_->speaker.resume();
  }

  // The desktop never runs ahead of the clock (present_us 0): a tone starts now.
  void tone(int hz, int) override {
    if (hz > 0) s_->open_audio();
    s_->speaker.set(hz);
  }

  // F2 prints the moment and puts its script on the clipboard.
  void share_moment(const KeyJournal& journal, MomentCause cause) override {
    if (cause == MomentCause::KeyRead) ++s_->live_keys;
    if (cause != MomentCause::Asked) {
      s_->set_state("live");
      return;
    }
    s_->to_stdout(moment_line(journal));
    SDL_SetClipboardText(journal.script().c_str());
  }

  // The window's title shows the controls' state; the help panel is drawn
  // into the picture.
  void show_controls(const Controls& controls, const std::vector<std::string>&) override {
    s_->mark = controls.mark();
    s_->muted = controls.muted();
    // The bold view changes every pixel shown: the live back end presents
    // the whole screen after a change of the controls.
    s_->bold = controls.bold();
    if (s_->window) SDL_SetWindowTitle(s_->window, s_->title().c_str());
  }

  void act(DeviceInput::Action action, const Frame& f) override {
    if (action == DeviceInput::FullScreen) s_->toggle_fullscreen();
    if (action == DeviceInput::Screenshot) s_->screenshot(f);
  }

  std::optional<std::uint8_t> console_key() override {
    if (s_->window) return std::nullopt;
    // No window: keys come from standard input, a line end as Enter.
    char c;
    if (!s_->stdin_byte(c)) throw Stop{Stop::Closed};
    return c == '\n' ? 13 : static_cast<std::uint8_t>(c);
  }
  std::optional<std::string> console_line() override {
    if (s_->window) return std::nullopt;
    return s_->stdin_line();
  }

  void write_line(std::string_view line) override { s_->to_stdout(line); }
  void note(const std::string& message) override { say(message); }

 private:
  std::unique_ptr<DesktopState> s_;
};

}  // namespace

std::unique_ptr<LiveDevice> make_desktop_device(const DesktopOptions& options) {
  return std::make_unique<DesktopDevice>(options);
}

void desktop_on_display_lost(std::function<void()> finish_outputs) {
  call_before_display_lost_exit(std::move(finish_outputs));
}

}  // namespace qm
