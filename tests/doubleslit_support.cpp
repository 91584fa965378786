// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/doubleslit_support.h"


#include "platform/graph.h"
#include "common/screen.h"
#include "shell/startup.h"
#include "shell/program.h"

namespace qm::test::ds {

void StartUp(Session& s) { Initialize(s.windows, s.apparatus); }

void Prepare(Session& s) { s.Prepare(); }

void WaveStage(Session& s) {
  StartUp(s);
  Prepare(s);
  // Clearing has to come before Drawholes, since it would wipe the wall just drawn.
  ClearDevice();
  Drawholes(s.apparatus.x1line, s.windows.yloc1);
}

ProgramRun::ProgramRun(const std::string& keys, Adapter adapter,
                       std::vector<std::string> trace_ops)
    : rig(keys, adapter, std::move(trace_ops)) {
  // The run also comes back when the program waits for a key the script no longer has, so callers
  // check result.how.
  result = rig.run(QuantaMirage);
  calls = rig.calls();
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

// Coordinates are ignored, so one search serves both display classes. The search includes from
// itself, and a from of npos gives npos again, so a failed search can be passed on.
std::size_t Prompt(const std::vector<std::string>& calls, std::string_view prompt,
                   int occurrence, std::size_t from) {
  // The prompt is the only OutTextXY of a page that draws a whole line.
  const std::string tail = " " + Quote(prompt);
  std::size_t at = from;
  for (int found = 0; at < calls.size(); ++at) {
    const std::string& c = calls[at];
    // The increment stands last so that only full matches count: with occurrence 2 the first match
    // makes found 1 and the scan goes on.
    if (c.rfind("OutTextXY ", 0) == 0 && c.size() >= tail.size() &&
        c.compare(c.size() - tail.size(), tail.size(), tail) == 0 && ++found == occurrence)
      return at;
  }
  return npos;
}

}  // namespace qm::test::ds
