// SPDX-License-Identifier: GPL-3.0-or-later
// The help panel's lines for the keys the current wait takes, from the wait's
// own declaration; shared by the back ends that show the panel.
#pragma once

#include <string>
#include <vector>

#include "platform/wait_keys.h"

namespace qm {

// "This page takes", then the keys (wrapped to the panel's width) and what
// PgDn does there.
std::vector<std::string> wait_keys_help(const WaitKeys& keys);

}  // namespace qm
