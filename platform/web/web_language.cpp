// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's language (see web_language.h).
#include "platform/web/web_language.h"

#include <emscripten.h>

namespace qm {
namespace {

EM_JS(int, qm_js_language, (char* out, int cap), {
  var v = Module["qmLanguage"] || "en";
  stringToUTF8(v, out, cap);
  return lengthBytesUTF8(v);
});

}  // namespace

std::string web_page_language() {
  char buf[8];
  const int n = qm_js_language(buf, static_cast<int>(sizeof buf));
  const std::string code = n > 0 && n < static_cast<int>(sizeof buf) ? std::string(buf, static_cast<std::size_t>(n)) : "";
  for (const char* known : {"de", "fr", "es"}) {
    if (code == known) return code;
  }
  return "en";
}

}  // namespace qm
