// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop back end does through Xlib itself, where SDL's own X11
// code would end the process or wait for nothing.
#pragma once

#include <functional>

struct SDL_Window;

namespace qm {

// SDL wakes its event wait by sending an event to the window over a second
// connection to the X server. When the window is closed, that event can
// reach the server after the window is gone, and the BadWindow error it
// causes there would end the process through Xlib's default handler (exit
// status 1). This chains an error handler that drops exactly that error.
// Call before SDL starts its video; it loads the X library, so only where
// an X display is named.
void ignore_late_wakeup_errors();

// When the connection to the X server is lost, Xlib ends the process with
// status 1 from inside whatever call noticed it; `before_exit` runs first,
// so that the outputs are finished. Call after SDL has started its video.
void call_before_display_lost_exit(std::function<void()> before_exit);

// Unmaps an X11 window that is about to be destroyed. SDL first takes a
// full-screen window out of full screen and then waits up to 100 ms for the
// window manager to move it (the whole 100 ms where there is none); an
// unmapped window skips both. Does nothing for other video drivers.
void unmap_before_destroy(SDL_Window* window);

// Sets the window's property _QUANTAMIRAGE_STATE (a string) to `state`:
// where the run is, for tools that watch the window (a test waits for the
// program to wait for a key, instead of guessing by the clock). Does
// nothing for other video drivers.
void publish_window_state(SDL_Window* window, const char* state);

}  // namespace qm
