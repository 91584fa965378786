#include "tests/beamsplitter_support.h"

#include <algorithm>
#include <cctype>
#include <sstream>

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

std::size_t Find(const std::vector<std::string>& calls, std::string_view prefix,
                 std::size_t from) {
  for (std::size_t i = from; i < calls.size(); ++i)
    if (std::string_view(calls[i]).substr(0, prefix.size()) == prefix) return i;
  return npos;
}

std::size_t FindLast(const std::vector<std::string>& calls, std::string_view prefix,
                     std::size_t before) {
  for (std::size_t i = std::min(before, calls.size()); i-- > 0;)
    if (std::string_view(calls[i]).substr(0, prefix.size()) == prefix) return i;
  return npos;
}

int Count(const std::vector<std::string>& calls, std::string_view prefix, std::size_t from,
          std::size_t to) {
  int n = 0;
  for (std::size_t i = from; i < std::min(to, calls.size()); ++i)
    if (std::string_view(calls[i]).substr(0, prefix.size()) == prefix) ++n;
  return n;
}

std::vector<int> Args(const std::string& call) {
  std::vector<int> v;
  std::istringstream in(call.substr(call.find(' ') + 1));
  for (std::string word; in >> word;) {
    const bool number = !word.empty() && (std::isdigit(static_cast<unsigned char>(word[0])) ||
                                          (word[0] == '-' && word.size() > 1));
    if (number) v.push_back(std::stoi(word));
  }
  return v;
}

std::size_t TraceLines(const Rig& rig) {
  const std::string t = rig.trace.str();
  return static_cast<std::size_t>(std::count(t.begin(), t.end(), '\n'));
}

std::vector<TranscriptPage> Pages(const Rig& rig) {
  std::vector<TranscriptPage> pages;
  for (const std::string& line : rig.transcript_lines()) {
    if (line.rfind("--- page ", 0) == 0) {
      pages.push_back({line, {}});
    } else if (!pages.empty()) {
      pages.back().lines.push_back(line);
    }
  }
  return pages;
}

}  // namespace qm::test::mirror
