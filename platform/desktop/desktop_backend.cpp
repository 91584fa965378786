#include "platform/desktop/desktop_backend.h"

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
#include <deque>
#include <iostream>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/controls.h"
#include "platform/bold_view.h"
#include "platform/desktop/frame_scaler.h"
#include "platform/desktop/speaker.h"
#include "platform/desktop/x11_window.h"
#include "platform/output/output_file.h"
#include "platform/moments/fast_forward.h"
#include "platform/moments/key_journal.h"
#include "platform/view_keys.h"
#include "platform/window_scale.h"
#include "platform/pacer.h"
#include "platform/png/png.h"

namespace qm {

namespace {

constexpr std::int64_t kPollPumpUs = 1000;   // KeyPressed pumps events at most this often
constexpr std::size_t kKeyBufferBytes = 32;  // a full buffer drops new keys, as the BIOS did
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
  // F1, F5 to F9 and F10 (the bold view) are the back end's.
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

// The controls around the program (F1, F5 to F9, Pause).
std::optional<Control> control_of(SDL_Scancode sc) {
  switch (sc) {
    case SDL_SCANCODE_F1: return Control::Help;
    case SDL_SCANCODE_F5:
    case SDL_SCANCODE_PAUSE: return Control::Pause;
    case SDL_SCANCODE_F6: return Control::Slower;
    case SDL_SCANCODE_F7: return Control::Faster;
    case SDL_SCANCODE_F8: return Control::NormalSpeed;
    case SDL_SCANCODE_F9: return Control::Sound;
    default: return std::nullopt;
  }
}

// The keys that change how the window shows the picture.
std::optional<ViewKey> view_key(SDL_Scancode sc, bool alt) {
  if (sc == SDL_SCANCODE_ESCAPE) return ViewKey::Escape;
  if (sc == SDL_SCANCODE_F10) return ViewKey::F10;
  if (sc == SDL_SCANCODE_F11) return ViewKey::F11;
  if (alt && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) return ViewKey::AltEnter;
  return std::nullopt;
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
  for (const char* name : {"x11", "wayland", "kmsdrm"}) {
    if (!wayland && std::strcmp(name, "wayland") == 0) continue;
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, name, SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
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

}  // namespace

struct DesktopBackend::Impl final : PacingHost {
  explicit Impl(const DesktopOptions& o) : opt(o), controls(pace, o.speed, o.mute) {}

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
  std::vector<std::uint8_t> help_store;  // the help panel's pixels
  Frame help_frame;
  int tex_w = 0, tex_h = 0;
  bool fullscreen = false;
  bool bold = false;                // the bold view (F10)
  std::vector<std::uint32_t> plain;  // the scaled picture before the bold view, on the window surface
  int windowed_w = 0, windowed_h = 0;  // the window's size before full screen

  // What the window shows.
  ShownFrame shown;
  bool force_present = true;
  std::vector<std::uint32_t> argb;

  // Real time, in us since start: the clock that virtual time is paced against.
  std::int64_t t0 = steady_us();
  Pacer pace;
  Controls controls;
  std::int64_t last_poll_pump = -kPollPumpUs;
  bool swallow_text = false;  // the key that closed the help panel may still bring its text

  std::deque<std::uint8_t> keys;
  KeyJournal journal;                 // the keys read, for F2
  std::optional<FastForward> start;   // the --keys script, while it has keys left
  std::int64_t last_start_pump = 0;

  Speaker speaker;
  bool audio_tried = false;
  int program_hz = 0;  // the tone the program asked for; silent while muted or held

  std::int64_t elapsed() const override { return steady_us() - t0; }

  ~Impl() { close_window(); }

  void open_audio() {
    if (audio_tried || controls.muted()) return;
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

  std::string title() const { return "QUANTAMIRAGE" + controls.mark(); }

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
    shown.forget();
  }

  // --- presenting ---

  // The rows [y0, y1) of f that differ from what the window shows; all of
  // them when the size or the colours changed.
  void changed_rows(const Frame& f, int& y0, int& y1) const {
    shown.changed_rows(f, y0, y1);
    if (use_surface ? !surface : !frame_tex) {
      y0 = 0;
      y1 = f.pixels ? f.height : 0;
    }
  }

  // Shows f; only its rows [y0, y1) are new.
  void present(const Frame& f, int y0, int y1) {
    const bool all = force_present;
    force_present = false;
    if (use_surface) {
      present_on_surface(f, y0, y1, all);
      return;
    }
    if (!renderer) return;
    const bool have = f.width > 0 && f.height > 0 && f.pixels;
    if (have) {
      if (!frame_tex || tex_w != f.width || tex_h != f.height) {
        destroy_textures();
        frame_tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, f.width,
                                      f.height);
        if (!frame_tex) return;
        SDL_SetTextureScaleMode(frame_tex, SDL_ScaleModeNearest);
        tex_w = f.width;
        tex_h = f.height;
        y0 = 0;
        y1 = f.height;
      }
      const std::size_t w = static_cast<std::size_t>(f.width);
      if (y1 > y0) {
        const std::size_t first = static_cast<std::size_t>(y0) * w, count = static_cast<std::size_t>(y1 - y0) * w;
        argb.resize(count);
        std::array<std::uint32_t, 16> lut;
        for (std::size_t i = 0; i < lut.size(); ++i) lut[i] = 0xFF000000u | f.rgb[i];
        // In the bold view the background is clear, so that copies of the
        // picture one device pixel to the right and below show through it.
        if (bold) lut[0] &= 0x00FFFFFFu;
        for (std::size_t i = 0; i < count; ++i) argb[i] = lut[f.pixels[first + i] & 15];
        const SDL_Rect rows{0, y0, f.width, y1 - y0};
        SDL_UpdateTexture(frame_tex, &rows, argb.data(), f.width * 4);
      }
      shown.shown(f, y0, y1);
    } else {
      shown.forget();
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
  }

  // Writes the rows [y0, y1) of f, scaled, into the window surface and
  // shows only the window rows they cover; `all`: the whole window.
  void present_on_surface(const Frame& f, int y0, int y1, bool all) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) {
      surface = nullptr;
      shown.forget();
      return;
    }
    if (s != surface || s->w != surface_w || s->h != surface_h) all = true;
    surface = s;
    surface_w = s->w;
    surface_h = s->h;
    const bool have = f.width > 0 && f.height > 0 && f.pixels;
    const SDL_Rect dst = letterbox(s->w, s->h);
    if (have && scaler.layout(f.width, f.height, dst.w, dst.h)) all = true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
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
      shown.shown(f, y0, y1);
    } else {
      shown.forget();
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (all) {
      SDL_UpdateWindowSurface(window);
    } else if (d1 > d0) {
      const SDL_Rect rows{dst.x, dst.y + d0, dst.w, d1 - d0};
      SDL_UpdateWindowSurfaceRects(window, &rows, 1);
    }
  }

  // The frame the window shows: the program's screen, or the help panel over it.
  const Frame& showing(const Frame& f) const { return controls.help() ? help_frame : f; }

  void present_if_changed(const Frame& program_frame) {
    if (!window) return;
    const Frame& f = showing(program_frame);
    int y0, y1;
    changed_rows(f, y0, y1);
    if (force_present || y1 > y0) present(f, y0, y1);
  }

  // --- events ---

  void push_key(std::uint8_t code) {
    if (keys.size() + 1 <= kKeyBufferBytes) keys.push_back(code);
  }
  void push_extended(int scan) {
    if (keys.size() + 2 <= kKeyBufferBytes) {
      keys.push_back(0);
      keys.push_back(static_cast<std::uint8_t>(scan));
    }
  }

  void toggle_fullscreen() {
    if (!window) return;
    fullscreen = !fullscreen;
    if (fullscreen) SDL_GetWindowSize(window, &windowed_w, &windowed_h);
    SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Back in a window, the size is set again: without a window manager no
    // resize would be reported and the picture would be laid out for the
    // full screen.
    if (!fullscreen && windowed_w > 0) SDL_SetWindowSize(window, windowed_w, windowed_h);
    force_present = true;
  }

  void toggle_bold() {
    bold = !bold;
    shown.forget();  // the texture's background changes its alpha
    force_present = true;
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

  void on_keydown(const Frame& f, const SDL_KeyboardEvent& k) {
    const SDL_Scancode sc = k.keysym.scancode;
    const Uint16 mod = k.keysym.mod;
    const bool alt = (mod & KMOD_ALT) != 0;
    swallow_text = false;
    if (alt && sc == SDL_SCANCODE_F4) throw Stop{Stop::Closed};
    if (const std::optional<Control> c = control_of(sc)) {
      if (!k.repeat) controls.apply(*c, elapsed());
      return;
    }
    if (!is_modifier(sc) && controls.other_key(elapsed())) {
      swallow_text = true;
      return;
    }
    if (const std::optional<ViewKey> v = view_key(sc, alt)) {
      switch (view_action(*v, fullscreen)) {
        case ViewAction::None: break;
        case ViewAction::ToggleFullscreen:
        case ViewAction::LeaveFullscreen:
          if (!k.repeat) toggle_fullscreen();
          return;
        case ViewAction::ToggleBold:
          if (!k.repeat) toggle_bold();
          return;
      }
    }
    if (sc == SDL_SCANCODE_F12) {
      if (!k.repeat) screenshot(f);
      return;
    }
    if (sc == SDL_SCANCODE_F2) {
      if (!k.repeat) take_moment();
      return;
    }
    if (const int code = control_code(sc); code >= 0) {
      push_key(static_cast<std::uint8_t>(code));
    } else if (const int scan = extended_scan(sc, mod)) {
      push_extended(scan);
    }
  }

  void on_text(const char* text) {
    if (swallow_text) {
      swallow_text = false;
      return;
    }
    // Printable ASCII only; other characters have no code the program reads.
    for (const char* p = text; *p; ++p) {
      const auto c = static_cast<unsigned char>(*p);
      if (c >= 32 && c < 127) push_key(c);
    }
  }

  void handle(const Frame& f, const SDL_Event& ev) {
    switch (ev.type) {
      case SDL_QUIT: throw Stop{Stop::Closed};
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_CLOSE: throw Stop{Stop::Closed};
          case SDL_WINDOWEVENT_EXPOSED:
          case SDL_WINDOWEVENT_SHOWN:
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_SIZE_CHANGED: force_present = true; break;
          default: break;
        }
        break;
      case SDL_RENDER_TARGETS_RESET: force_present = true; break;
      case SDL_RENDER_DEVICE_RESET:
        // Textures lost their contents: upload the whole screen again.
        shown.forget();
        force_present = true;
        break;
      case SDL_KEYDOWN: on_keydown(f, ev.key); break;
      case SDL_TEXTINPUT: on_text(ev.text.text); break;
      default: break;
    }
  }

  // Takes every pending event.
  void pump(const Frame& f) {
    if (SignalWatch::signalled()) throw Stop{Stop::Closed};
    SDL_PumpEvents();
    take_events(f);
  }

  // Takes the events already pumped.
  void take_events(const Frame& f) {
    if (SignalWatch::signalled()) throw Stop{Stop::Closed};
    SDL_Event ev;
    while (SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) handle(f, ev);
    if (controls.take_changed()) show_controls(f);
    if (force_present) present_if_changed(f);
  }

  // Shows the controls' state: the window title, the help panel, the sound.
  void show_controls(const Frame& f) {
    if (window) SDL_SetWindowTitle(window, title().c_str());
    if (controls.help()) help_frame = draw_help_panel(f, controls.help_lines(true), help_store);
    force_present = true;
    sound();
  }

  // The program's tone, unless muted or held.
  void sound() {
    const int hz = controls.muted() || controls.held() ? 0 : program_hz;
    if (hz > 0) open_audio();
    speaker.set(hz);
  }

  // Waits up to ms for an event, then takes every pending one.
  void wait_event(const Frame& f, int ms) {
    SDL_Event ev;
    // The wait pumps the window system's events before it returns.
    const int got = SDL_WaitEventTimeout(&ev, ms);
    if (got) handle(f, ev);
    take_events(f);
  }

  // --- pacing (the loop is the Pacer's) ---

  void tick(const Frame& f) override {
    pump(f);
    present_if_changed(f);
  }

  void wait(const Frame& f, std::int64_t us) override {
    const int ms = static_cast<int>(std::clamp<std::int64_t>(us / 1000, 1, kSignalCheckMs));
    if (!window) {
      SDL_Delay(static_cast<Uint32>(std::min(ms, 50)));
      pump(f);
      return;
    }
    // A wait shorter than a frame only sleeps: events are taken at the frame
    // ticks, and asking the window system for them between every few
    // drawing calls would cost more than the drawing.
    if (us < Pacer::kFrameUs && !pace.paused()) {
      SDL_Delay(static_cast<Uint32>(ms));
      return;
    }
    wait_event(f, ms);
  }

  // --- moments ---

  void take_moment() {
    const std::string line = moment_line(journal);
    std::cout << line << std::endl;
    SDL_SetClipboardText(journal.script().c_str());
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
  }

  // The program has run up to virtual time now: during the start script
  // nothing is paced or presented, but the window is still answered.
  void sync(const Frame& f, std::int64_t now) {
    if (!fast_forwarding()) {
      pace.run_sync(*this, f, now);
      return;
    }
    if (start->past_limit(now)) {
      say("the key script took the program past an hour of its time; going on live from there");
      go_live(f, now);
      return;
    }
    const std::int64_t e = elapsed();
    if (e - last_start_pump >= Pacer::kFrameUs) {
      last_start_pump = e;
      pump(f);
    }
  }

  // While the run is held, keys wait: the program neither reads nor sees them.
  void hold(const Frame& f) {
    if (!pace.paused()) return;
    present_if_changed(f);
    speaker.suspend_if_idle();
    pace.hold(*this, f);
  }

  // --- standard input, without a window ---

  // One byte of standard input; false at its end. Signals still end the run.
  bool stdin_byte(const Frame& f, char& c) {
    for (;;) {
      pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {g_to_stdin_wait[0], POLLIN, 0}};
      const int r = ::poll(p, g_to_stdin_wait[0] >= 0 ? 2 : 1, 250);
      pump(f);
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

  std::string stdin_line(const Frame& f) {
    std::string line;
    char c;
    while (stdin_byte(f, c) && c != '\n') line += c;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
};

DesktopBackend::DesktopBackend(const DesktopOptions& options) : impl_(std::make_unique<Impl>(options)) {
  if (!options.start_keys.empty()) impl_->start.emplace(options.start_keys);
  // The quit signals are the SignalWatch's, not SDL's.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, impl_->signals.active() ? "1" : "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_Init(0);
  if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) say(std::string("cannot start SDL events: ") + SDL_GetError());
  if (const char* display = std::getenv("DISPLAY"); display && *display) ignore_late_wakeup_errors();
  impl_->video = init_video();
}

DesktopBackend::~DesktopBackend() {
  impl_.reset();
  SDL_Quit();
}

Adapter DesktopBackend::adapter() const { return impl_->video ? impl_->opt.adapter : Adapter::None; }

bool DesktopBackend::open_display(int width, int height) {
  Impl& s = *impl_;
  if (!s.video || width <= 0 || height <= 0) return false;
  if (!s.window && !s.create_window()) return false;
  s.open_audio();
  s.force_present = true;
  s.pace.resync();
  s.present(Frame{}, 0, 0);  // black until the program draws
  s.force_present = true;
  return true;
}

void DesktopBackend::close_display() { impl_->close_window(); }

void DesktopBackend::sync(const Frame& frame, std::int64_t now_us) { impl_->sync(frame, now_us); }

bool DesktopBackend::key_waiting(const Frame& frame, std::int64_t now_us) {
  Impl& s = *impl_;
  if (s.start) return s.start->key_waiting(frame, now_us);
  const std::int64_t e = s.elapsed();
  if (e - s.last_poll_pump >= kPollPumpUs) {
    s.last_poll_pump = e;
    s.pump(frame);
  }
  s.hold(frame);
  return s.journal.available(s.keys.size(), now_us);
}

std::uint8_t DesktopBackend::read_key(const Frame& frame, std::int64_t& now_us) {
  Impl& s = *impl_;
  if (s.start) {
    const std::uint8_t k = s.start->read_key(frame, now_us, s.journal);
    // Live from the moment the script's last key is read.
    if (!s.start->running()) s.go_live(frame, now_us);
    return k;
  }
  std::uint8_t key = 0;
  if (!s.window) {
    // No window: keys come from standard input, a line end as Enter.
    char c;
    if (!s.stdin_byte(frame, c)) throw Stop{Stop::Closed};
    key = c == '\n' ? 13 : static_cast<std::uint8_t>(c);
  } else {
    s.pump(frame);
    s.hold(frame);
    if (s.keys.empty()) {
      s.present_if_changed(frame);
      s.pace.ticked(s.elapsed());
      while (s.keys.empty() || s.pace.paused()) {
        const std::int64_t idle = s.speaker.idle_in_us();
        if (idle == 0) s.speaker.suspend_if_idle();
        // Even idle, the wait wakes once a second (signals wake it at once).
        s.wait_event(frame, idle > 0 ? static_cast<int>(std::min<std::int64_t>(idle / 1000 + 1, kSignalCheckMs))
                                     : kSignalCheckMs);
      }
      // The key starts whatever comes next, perhaps with sound.
      s.speaker.resume();
      s.pace.key_read(now_us, s.elapsed());
    }
    key = s.keys.front();
    s.journal.read(key, s.keys.size(), now_us);
    s.keys.pop_front();
    return key;
  }
  s.pace.key_read(now_us, s.elapsed());
  return key;
}

std::string DesktopBackend::read_line(const Frame& frame, std::int64_t& now_us, bool display_open) {
  Impl& s = *impl_;
  if ((display_open && s.window) || s.fast_forwarding()) return read_line_from_keys(*this, frame, now_us);
  std::string line = s.stdin_line(frame);
  s.pace.key_read(now_us, s.elapsed());
  return line;
}

void DesktopBackend::speaker(int hz) {
  Impl& s = *impl_;
  if (s.fast_forwarding()) {
    s.start->speaker(hz);
    return;
  }
  s.program_hz = std::max(hz, 0);
  s.sound();
}

void DesktopBackend::set_extra_help(std::vector<std::string> lines) { impl_->controls.set_extra_help(std::move(lines)); }

void DesktopBackend::write_stdout(std::string_view line) { std::cout << line << '\n' << std::flush; }

}  // namespace qm
