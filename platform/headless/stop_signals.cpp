// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/headless/stop_signals.h"

#include <signal.h>

#include <csignal>
#include <iterator>

namespace qm {

namespace {

// Written by the handler only, so it lives outside any run's state.
volatile std::sig_atomic_t g_caught = 0;

// g_saved and g_installed run parallel to this list, one slot for each signal.
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGPIPE};
struct sigaction g_saved[std::size(kSignals)];
bool g_installed[std::size(kSignals)];

// Keeps the first signal: a TERM followed by an INT still reads as TERM.
extern "C" void on_stop_signal(int sig) {
  if (g_caught == 0) g_caught = sig;
}

}  // namespace

StopSignals::StopSignals() {
  g_caught = 0;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction old {};
    g_installed[i] = false;
    // A null new action only queries the current one. When skipped, g_installed stays false and
    // the destructor leaves that signal alone.
    if (::sigaction(kSignals[i], nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
    struct sigaction sa {};
    sa.sa_handler = kSignals[i] == SIGPIPE ? SIG_IGN : on_stop_signal;
    sigemptyset(&sa.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    g_installed[i] = ::sigaction(kSignals[i], &sa, &g_saved[i]) == 0;
  }
}

StopSignals::~StopSignals() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i)
    if (g_installed[i]) ::sigaction(kSignals[i], &g_saved[i], nullptr);
}

int StopSignals::caught() { return g_caught; }

}  // namespace qm
