// X11 protocol errors that the desktop back end can safely let pass.
#pragma once

namespace qm {

// SDL wakes its event wait by sending an event to the window over a second
// connection to the X server. When the window is closed, that event can
// reach the server after the window is gone, and the BadWindow error it
// causes there would end the process through Xlib's default handler (exit
// status 1). This chains an error handler that drops exactly that error.
// Call before SDL starts its video; it loads the X library, so only where
// an X display is named.
void ignore_late_wakeup_errors();

}  // namespace qm
