// SPDX-License-Identifier: GPL-3.0-or-later
// quantamirage in a web page: the adapter comes from the page's address
// (?adapter=vga|ega|cga, also herc|none; vga when absent; any other is an
// error on the page), the language from the page's choice
// (web/qm-language.js), the program runs until it ends, and the page is told
// how it ended.
#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "apps/live_content.h"
#include "platform/live/live_backend.h"
#include "platform/quoted.h"
#include "platform/runtime.h"
#include "platform/startup_words.h"
#include "platform/web/web_device.h"
#include "platform/web/web_language.h"
#include "platform/web/web_moments.h"
#include "shell/guide.h"
#include "shell/program.h"

namespace {

// The page's messages.
constexpr std::string_view kUnknownAdapter =
    "The address asks for the adapter %s, which the program does not have: "
    "?adapter= takes vga (the default), ega or cga, or herc and none for the start-up failures.";

// The address's adapter, or nothing (with the page's message in *error).
std::optional<qm::Adapter> page_adapter(std::string* error) {
  const std::string a = qm::web_page_parameter("adapter");
  if (a.empty() || a == "vga") return qm::Adapter::VGA;
  if (a == "ega") return qm::Adapter::EGA;
  if (a == "cga") return qm::Adapter::CGA;
  if (a == "herc") return qm::Adapter::Herc;
  if (a == "none") return qm::Adapter::None;
  std::string m(kUnknownAdapter);
  m.replace(m.find("%s"), 2, qm::quoted(a));
  *error = m;
  return std::nullopt;
}

// The start-up failure's words as a sentence for the page.
std::string sentence(std::string_view words) {
  std::string s(words);
  if (!s.empty() && s[0] >= 'a' && s[0] <= 'z') s[0] = static_cast<char>(s[0] - 'a' + 'A');
  return s + ".";
}

}  // namespace

int main() {
  try {
    qm::LiveOptions web;
    std::string error;
    const std::optional<qm::Adapter> adapter = page_adapter(&error);
    if (!adapter) {
      qm::web_page_ended(2, error);
      return 2;
    }
    web.adapter = *adapter;
    web.mute = qm::web_page_muted();
    web.bold = qm::web_page_bold();
    qm::set_help(web, qm::kWebChapterStart);
    try {
      web.start_keys = qm::web_page_start_keys(qm::kChapters);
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
    qm::web_page_chapters(qm::kChapters, options.texts);
    text.attach(options);
    qm::RunResult r;
    {
      qm::WebDevice device;
      qm::LiveBackend backend(device, std::move(web));
      qm::Runtime rt(backend, options);
      r = rt.run(qm::QuantaMirage);
    }
    const int code = r.how == qm::RunResult::Ended ? r.exit_code : 0;
    const auto words = qm::startup_failure_words(*adapter, r, options.texts);
    qm::web_page_ended(code, words ? sentence(*words) : "");
    return code;
  } catch (const std::exception& e) {
    qm::web_page_ended(-1, std::string("internal error: ") + e.what());
  } catch (...) {
    qm::web_page_ended(-1, "internal error: unknown exception");
  }
  return 4;
}
