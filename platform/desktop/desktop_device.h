// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop device for the live back end: an SDL2 window with the screen
// in its 4:3 shape, the real keyboard, the speaker through the sound card,
// standard input and output, and the quit signals. SDL stays inside the
// implementation.
#pragma once

#include <functional>
#include <memory>

#include "platform/live/live_device.h"

namespace qm {

struct DesktopOptions {
  int scale = 0;  // in quarters (platform/window_scale.h): 640*scale/4 x 480*scale/4; 0: the largest that fits
  bool fullscreen = false;
  bool mute = false;  // the sound card is opened only once a tone sounds
};

// Starts SDL; the device stops it when it goes.
std::unique_ptr<LiveDevice> make_desktop_device(const DesktopOptions& options);

// Called when the window system's connection is lost, just before the
// process exits with status 1, to finish the outputs.
void desktop_on_display_lost(std::function<void()> finish_outputs);

}  // namespace qm
