#include "platform/desktop/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

namespace qm {

namespace {

using SetErrorHandler = XErrorHandler (*)(XErrorHandler);

// The handler that was in place before: Xlib's default.
XErrorHandler g_previous = nullptr;

extern "C" int on_x_error(Display* display, XErrorEvent* e) {
  if (e->error_code == BadWindow && e->request_code == X_SendEvent) return 0;
  return g_previous ? g_previous(display, e) : 0;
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

}  // namespace qm
