// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <cstring>

namespace qm {

namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);
using SetIOErrorHandler = XIOErrorHandler (*)(XIOErrorHandler);
using UnmapWindow = int (*)(Display*, Window);
using Sync = int (*)(Display*, Bool);
using InternAtom = Atom (*)(Display*, const char*, Bool);
using ChangeProperty = int (*)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
using Flush = int (*)(Display*);

// The handler that was in place before: Xlib's default.
XErrorHandler g_previous = nullptr;

// What runs when the connection is lost, and the handler before it (which
// exits). Xlib's handlers are plain functions, so these live here.
XIOErrorHandler g_previous_io = nullptr;
std::function<void()> g_before_exit;

extern "C" int on_x_io_error(Display* display) {
  if (g_before_exit) {
    const std::function<void()> f = std::move(g_before_exit);
    g_before_exit = nullptr;
    f();
  }
  return g_previous_io ? g_previous_io(display) : 1;
}

extern "C" int on_x_error(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return g_previous ? g_previous(display, e) : 0;
}

// A function of the X library that SDL loaded, or nullptr.
template <typename F>
F loaded_x11(const char* name) {
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return nullptr;
  const auto f = reinterpret_cast<F>(::dlsym(x11, name));
  ::dlclose(x11);  // SDL still holds it
  return f;
}

}  // namespace

void ignore_late_wakeup_errors() {
  if (g_previous) return;
  // Set before SDL opens its connections, so that SDL's own handler passes
  // errors on to this one and puts it back when it closes them, which is
  // when the late error is read. The library stays loaded for SDL.
  void* x11 = ::dlopen("libX11.so.6", RTLD_LAZY);
  if (!x11) return;
  if (const auto set = reinterpret_cast<SetErrorHandler>(::dlsym(x11, "XSetErrorHandler"))) {
    g_previous = set(on_x_error);
  }
}

void call_before_display_lost_exit(std::function<void()> before_exit) {
  const auto set = loaded_x11<SetIOErrorHandler>("XSetIOErrorHandler");
  if (!set) return;
  g_before_exit = std::move(before_exit);
  const XIOErrorHandler previous = set(on_x_io_error);
  if (previous != on_x_io_error) g_previous_io = previous;
}

void unmap_before_destroy(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  const auto unmap = loaded_x11<UnmapWindow>("XUnmapWindow");
  const auto sync = loaded_x11<Sync>("XSync");
  if (!unmap || !sync) return;
  unmap(info.info.x11.display, info.info.x11.window);
  sync(info.info.x11.display, False);
}

void publish_window_state(SDL_Window* window, const char* state) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  const auto intern = loaded_x11<InternAtom>("XInternAtom");
  const auto change = loaded_x11<ChangeProperty>("XChangeProperty");
  const auto flush = loaded_x11<Flush>("XFlush");
  if (!intern || !change || !flush) return;
  Display* d = info.info.x11.display;
  const Atom name = intern(d, "_QUANTAMIRAGE_STATE", False);
  change(d, info.info.x11.window, name, XA_STRING, 8, PropModeReplace, reinterpret_cast<const unsigned char*>(state),
         static_cast<int>(std::strlen(state)));
  flush(d);
}

}  // namespace qm
