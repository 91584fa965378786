#include "tests/doubleslit_support.h"

#include <cctype>
#include <sstream>

#include "doubleslit/waves.h"
#include "doubleslit/apparatus.h"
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
  ClearDevice();
  Drawholes(s.apparatus.x1line, s.windows.yloc1);
}

ProgramRun::ProgramRun(const std::string& keys, Adapter adapter,
                       std::vector<std::string> trace_ops)
    : rig(keys, adapter, std::move(trace_ops)) {
  result = rig.run(QuantaMirage);
  calls = rig.calls();
}

std::size_t Find(const std::vector<std::string>& calls, std::string_view prefix,
                 std::size_t from) {
  for (std::size_t i = from; i < calls.size(); ++i)
    if (std::string_view(calls[i]).substr(0, prefix.size()) == prefix) return i;
  return npos;
}

std::size_t FindNth(const std::vector<std::string>& calls, std::string_view prefix,
                    int occurrence, std::size_t from) {
  std::size_t at = from;
  for (int i = 0; i < occurrence; ++i) {
    at = Find(calls, prefix, i == 0 ? at : at + 1);
    if (at == npos) return npos;
  }
  return at;
}

std::string Quote(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::size_t Prompt(const std::vector<std::string>& calls, std::string_view prompt,
                   int occurrence, std::size_t from) {
  // The prompt is the only OutTextXY of a page that draws a whole line.
  const std::string tail = " " + Quote(prompt);
  std::size_t at = from;
  for (int found = 0; at < calls.size(); ++at) {
    const std::string& c = calls[at];
    if (c.rfind("OutTextXY ", 0) == 0 && c.size() >= tail.size() &&
        c.compare(c.size() - tail.size(), tail.size(), tail) == 0 && ++found == occurrence)
      return at;
  }
  return npos;
}

int Count(const std::vector<std::string>& calls, std::string_view prefix, std::size_t from,
          std::size_t to) {
  int n = 0;
  for (std::size_t i = from; i < to && i < calls.size(); ++i)
    if (std::string_view(calls[i]).substr(0, prefix.size()) == prefix) ++n;
  return n;
}

std::vector<int> Args(const std::string& call) {
  std::vector<int> v;
  std::istringstream in(call.substr(call.find(' ') + 1));
  for (std::string word; in >> word;) {
    if (word.empty() || !(std::isdigit(static_cast<unsigned char>(word.back())))) continue;
    try {
      v.push_back(std::stoi(word));
    } catch (...) {
    }
  }
  return v;
}

}  // namespace qm::test::ds
