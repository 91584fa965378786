// SPDX-License-Identifier: GPL-3.0-or-later
// A named moment a teacher may want to start at: the program defines its
// chapters (shell/), and the front ends hand them to qm-replay's and the
// desktop's --chapter, the web page's #chapter= and list, and the help panel.
#pragma once

#include <string_view>

namespace qm {

struct Chapter {
  std::string_view name;         // one lower-case word, for a command line and an address
  std::string_view description;  // a short line for lists and the help panel
  std::string_view keys;         // the key script that reaches it from start-up
};

}  // namespace qm
