// SPDX-License-Identifier: GPL-3.0-or-later
// Console operations: keyboard, speaker, timing, standard output, exit.
#pragma once

#include <string>
#include <string_view>

#include "platform/wait_keys.h"

namespace qm {

// Blocking key read without echo; an extended key gives 0, then its scan code.
char ReadKey();
// Is a key waiting? Never blocks and never consumes the key.
bool KeyPressed();
// Waits for a line ended by Enter and returns it (callers ignore it).
std::string ReadLn();
// The keys the next waits accept and their go-on key, until the next
// declaration: PgDn gives the go-on key, and the back ends show the keys.
// Not traced, no time.
void DeclareWaitKeys(const WaitKeys& keys);
// The virtual time in ms at which the last key was read: the same in a live
// run and in its replay, since the key journal records when each key came.
long long KeyReadMs();
// The virtual time in ms since the start: what the program's own pace has
// cost so far (never the wall clock).
long long ClockMs();
void Delay(unsigned ms);
void Sound(unsigned hz);
void NoSound();
void WriteLn(std::string_view line);
// Ends the program with an exit code (unwinds the program's stack).
[[noreturn]] void Halt(int code);

// The standard library's upper-casing of one character (ASCII letters only).
constexpr char UpCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Scan codes of the extended keys, as ReadKey delivers them after a 0.
inline constexpr char ScanHome = 71, ScanUp = 72, ScanPgUp = 73, ScanLeft = 75, ScanRight = 77,
                      ScanEnd = 79, ScanDown = 80, ScanPgDn = 81, ScanIns = 82, ScanDel = 83,
                      ScanF1 = 59, ScanF10 = 68;

}  // namespace qm
