// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer target: the input bytes are a run (adapter and key script, see
// DecodeBytes); the program runs headless from start-up with the campaign's
// bounds. A run that does not stop waiting for a key or with the program's
// end aborts with the script and a qm-replay command line.
//
//   qm_campaign --decode crash-...   shows a saved input as a script again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/campaign/campaign.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qm::campaign;
  const ScriptRun run = DecodeBytes(data, size);
  const Limits limits;
  const Outcome out = Run(run.script, run.adapter, limits);
  if (!out.passed()) {
    std::fprintf(stderr, "qm_fuzz: FAIL: %s\n  adapter: %s\n  script:  %s\n  replay:  %s\n", out.describe().c_str(),
                 AdapterName(run.adapter), run.script.c_str(),
                 ReplayCommand(run.script, run.adapter, out.max_ms).c_str());
    std::abort();
  }
  return 0;
}
