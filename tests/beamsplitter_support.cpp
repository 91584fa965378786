// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/beamsplitter_support.h"


#include "beamsplitter/mirror_demo.h"
#include "game/photon_fight.h"
#include "platform/graph.h"
#include "common/screen.h"
#include "shell/startup.h"
#include "shell/program.h"
#include "common/page_writer.h"

namespace qm::test::mirror {

void StartUp(Session& s) {
  Initialize(s.windows, s.apparatus);
  // As the shell's "B" leaves the screen for the demonstration.
  SetTextJustify(LeftText, TopText);
  s.Prepare();
  ClearViewPort();
  SetTextStyle(SmallFont, HorizDir, 7);
  SetColor(15);
}

std::string KeysTo(Wait w) {
  // The answer to each wait; after P19 the next key comes only when the
  // plate has turned, since the turn stops at the first key waiting.
  static constexpr std::string_view kAnswers[] = {
      "1",       "{enter}", "{space}", "{right}", "{enter}{wait 5000}", "{right}", "{enter}",
      "{space}", "{enter}", "{space}", "{enter}", "{up}",    "{up}",    "{up}",
      "{up}",    "{up}",    "{up}",    "{up}",    "{enter}", "{space}"};
  std::string keys;
  for (int i = 0; i < static_cast<int>(w); ++i) keys += kAnswers[i];
  return keys;
}

MirrorRun::MirrorRun(std::string_view keys, Adapter adapter, std::vector<std::string> trace_ops)
    : rig(std::string(keys), adapter, std::move(trace_ops)) {
  result = rig.run([this] {
    Session s;
    StartUp(s);
    halfsilver(s.apparatus, s.windows, s.pictures, [&s] { Packman(s.windows, s.pictures); });
    returned = true;
    fontB_after = s.windows.fontB;
    pictures_released = s.pictures.sixit.empty() && s.pictures.sixit2.empty();
  });
  calls = rig.calls();
}

}  // namespace qm::test::mirror
