// SPDX-License-Identifier: GPL-3.0-or-later
// No process calls: force-included into every program library (see the
// top-level CMakeLists.txt). Program code ends a run through Halt, writes
// through the platform's console, takes its time from the platform's clock,
// reads nothing from the environment or from files and draws no random
// numbers, so the calls that would bypass the back ends are poisoned: using
// one is a compile error. So are the first names of SDL and emscripten, so
// that their headers do not compile here even when found.
// The back ends and the front ends are built without this header.
#pragma once

// Standard headers that declare or use these names, read before the names
// are poisoned so that including them later is harmless.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#pragma GCC poison exit _Exit quick_exit abort atexit system
#pragma GCC poison printf fprintf vprintf puts fputs putchar
#pragma GCC poison rand srand random_device
#pragma GCC poison cout cerr clog wcout wcerr wclog
// The wall clock: the program's time is the platform's (Delay, the cost model).
#pragma GCC poison time clock clock_gettime timespec_get
#pragma GCC poison steady_clock system_clock high_resolution_clock utc_clock tai_clock gps_clock file_clock
// The environment and files: the run's input is its keys.
#pragma GCC poison getenv secure_getenv setenv putenv popen
#pragma GCC poison fopen freopen fdopen tmpfile
#pragma GCC poison ofstream ifstream fstream wofstream wifstream wfstream
#pragma GCC poison basic_ofstream basic_ifstream basic_fstream basic_filebuf filebuf wfilebuf
// SDL and emscripten: the back ends' business.
#pragma GCC poison SDL_Init SDL_main SDL_version emscripten_set_main_loop EM_ASM EM_JS
