// SPDX-License-Identifier: GPL-3.0-or-later
// TERM, INT and HUP during a headless run: the handler only notes the signal,
// and the back end stops the run at its next call, so that every output can
// still be finished whole.
#pragma once

namespace qm {

class StopSignals {
 public:
  // Installs the handlers (a signal ignored from the start stays ignored)
  // and ignores SIGPIPE: a closed standard output is seen as a failed write.
  StopSignals();
  ~StopSignals();
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal that came, or 0.
  static int caught();
};

}  // namespace qm
