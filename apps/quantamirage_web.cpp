// quantamirage in a web page: the adapter comes from the page's address
// (?adapter=vga|ega|cga, also herc|none; vga when absent or unknown), the
// program runs until it ends, and the page is told how it ended.
#include <exception>
#include <string>

#include "platform/runtime.h"
#include "platform/web/web_backend.h"
#include "shell/program.h"

namespace {

qm::Adapter page_adapter() {
  const std::string a = qm::web_page_parameter("adapter");
  if (a == "ega") return qm::Adapter::EGA;
  if (a == "cga") return qm::Adapter::CGA;
  if (a == "herc") return qm::Adapter::Herc;
  if (a == "none") return qm::Adapter::None;
  return qm::Adapter::VGA;
}

}  // namespace

int main() {
  try {
    qm::WebOptions web;
    web.adapter = page_adapter();
    qm::RunResult r;
    {
      qm::WebBackend backend(web);
      qm::Runtime rt(backend, qm::RunOptions{});
      r = rt.run(qm::QuantaMirage);
    }
    const int code = r.how == qm::RunResult::Ended ? r.exit_code : 0;
    qm::web_page_ended(code, "");
    return code;
  } catch (const std::exception& e) {
    qm::web_page_ended(-1, std::string("internal error: ") + e.what());
  } catch (...) {
    qm::web_page_ended(-1, "internal error: unknown exception");
  }
  return 4;
}
