// SPDX-License-Identifier: GPL-3.0-or-later
// Key waits on the web page (see web_keys.cpp).
#pragma once

#include "platform/wait_keys.h"

namespace qm {

// Hands the page the keys the current wait takes (numbers as in
// wait_keys.h) and its go-on key (0: none).
void web_show_wait_keys(const WaitKeys& keys);

}  // namespace qm
