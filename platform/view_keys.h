// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that change how the window shows the picture: full screen and the
// bold view. Esc belongs to the program except while full screen is on; then
// it leaves full screen, and neither the program nor the key journal sees it.
#pragma once

namespace qm {

enum class ViewKey { Escape, F10, F11, AltEnter };
enum class ViewAction { None, ToggleFullscreen, LeaveFullscreen, ToggleBold };

// None: the key goes to the program as usual.
constexpr ViewAction view_action(ViewKey key, bool fullscreen) {
  switch (key) {
    case ViewKey::Escape: return fullscreen ? ViewAction::LeaveFullscreen : ViewAction::None;
    case ViewKey::F10: return ViewAction::ToggleBold;
    case ViewKey::F11:
    case ViewKey::AltEnter: return ViewAction::ToggleFullscreen;
  }
  return ViewAction::None;
}

}  // namespace qm
