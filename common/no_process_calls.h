// SPDX-License-Identifier: GPL-3.0-or-later
// No process calls: force-included into every program library (see the
// top-level CMakeLists.txt). Program code ends a run through Halt, writes
// through the platform's console and draws no random numbers, so the calls
// that would bypass the back ends are poisoned: using one is a compile error.
// The back ends and the front ends are built without this header.
#pragma once

// Standard headers that declare or use these names, read before the names
// are poisoned so that including them later is harmless.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#pragma GCC poison exit _Exit quick_exit abort atexit system
#pragma GCC poison printf fprintf vprintf puts fputs putchar
#pragma GCC poison rand srand random_device
#pragma GCC poison cout cerr clog wcout wcerr wclog
