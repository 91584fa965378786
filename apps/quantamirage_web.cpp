// quantamirage in a web page: the adapter comes from the page's address
// (?adapter=vga|ega|cga, also herc|none; vga when absent or unknown), the
// language from the page's choice (web/qm-language.js), the
// program runs until it ends, and the page is told how it ended.
#include <exception>
#include <stdexcept>
#include <string>

#include "platform/moments/chapters.h"
#include "platform/runtime.h"
#include "platform/web/web_backend.h"
#include "platform/web/web_language.h"
#include "platform/web/web_moments.h"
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
    qm::web_page_chapters();
    try {
      web.start_keys = qm::web_page_start_keys();
    } catch (const qm::KeyScriptError& e) {
      qm::web_page_ended(2, "The address's key script, character " + std::to_string(e.offset() + 1) + ": " + e.what());
      return 2;
    } catch (const std::invalid_argument& e) {
      qm::web_page_ended(2, std::string("The address names an ") + e.what() + ".");
      return 2;
    }
    qm::WebPageText text;
    web.on_key_read = [&text] { text.key_read(); };
    qm::RunOptions options;
    options.language = qm::web_page_language();
    const qm::WebLanguageTexts language_texts(options.language);
    options.texts = language_texts.texts();
    text.attach(options);
    qm::RunResult r;
    {
      qm::WebBackend backend(web);
      backend.set_extra_help(qm::chapter_help("from the list under the screen", 74));
      qm::Runtime rt(backend, options);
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
