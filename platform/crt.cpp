// SPDX-License-Identifier: GPL-3.0-or-later
// Console operations over the runtime's back end.
#include "platform/crt.h"

#include "platform/runtime.h"
#include "platform/trace.h"

namespace qm {

namespace {
// Gives the program its console calls by passing each one to the current Runtime: input to its
// keys and back end, waiting to its virtual clock, sound and text to the back end. Most calls also
// leave a trace entry. ReadKey stores the time that KeyReadMs later reports.
Runtime& rt() { return Runtime::current(); }
}  // namespace

char ReadKey() {
  Runtime& r = rt();
  const std::uint8_t k = r.keys().read(r.backend(), r.frame(), r.clock());
  // Stamped after the read returns, so time spent waiting for the key is included.
  r.last_key_us = r.now_us();
  trace("ReadKey", static_cast<int>(k));
  return static_cast<char>(k);
}

bool KeyPressed() {
  Runtime& r = rt();
  // Charged before the clock is read, so the check for a key sees the time after the poll.
  r.charge_poll();
  const bool waiting = r.keys().waiting(r.backend(), r.frame(), r.now_us());
  trace("KeyPressed", waiting);
  return waiting;
}

void DeclareWaitKeys(const WaitKeys& keys) {
  Runtime& r = rt();
  r.keys().declare(keys);
  r.backend().wait_keys_declared(keys);
}

std::string ReadLn() {
  Runtime& r = rt();
  DeclareWaitKeys(line_read_keys());
  std::string line = r.backend().read_line(r.frame(), r.clock(), r.state().graphics);
  // An empty set withdraws the line-reading keys once the line is in.
  DeclareWaitKeys(WaitKeys{});
  trace("ReadLn", std::string_view(line));
  return line;
}

long long KeyReadMs() {
  const long long ms = rt().last_key_us / 1000;
  trace("KeyReadMs", static_cast<int>(ms));
  return ms;
}

long long ClockMs() {
  const long long ms = rt().now_us() / 1000;
  trace("ClockMs", static_cast<int>(ms));
  return ms;
}

void Delay(unsigned ms) {
  trace("Delay", static_cast<int>(ms));
  // Widened before multiplying, so a long delay does not overflow 32 bits.
  rt().charge_us(static_cast<std::int64_t>(ms) * 1000);
}

void Sound(unsigned hz) {
  trace("Sound", static_cast<int>(hz));
  rt().backend().speaker(static_cast<int>(hz));
}

void NoSound() {
  trace("NoSound");
  rt().backend().speaker(0);
}

void WriteLn(std::string_view line) {
  trace("WriteLn", line);
  rt().backend().write_stdout(line);
}

// Leaves by exception, so the stack unwinds to whoever catches ProgramExit.
void Halt(int code) { throw ProgramExit{code}; }

}  // namespace qm
