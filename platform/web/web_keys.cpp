// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's side of key waits: the keys the current wait takes, which
// the page marks on its buttons (web/qm-keys.js).
#include "platform/web/web_keys.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(void, qm_js_wait_keys, (const char* keys, int go_on), {
  var list = UTF8ToString(keys);
  Module["qmWaitKeys"] = { keys: list ? list.split(",").map(Number) : [], goOn: go_on };
  if (Module["qmShowWaitKeys"]) Module["qmShowWaitKeys"](Module["qmWaitKeys"]);
});
// clang-format on

namespace qm {

void web_show_wait_keys(const WaitKeys& keys) {
  std::string list;
  for (int k : keys.keys()) {
    if (!list.empty()) list += ',';
    list += std::to_string(k);
  }
  qm_js_wait_keys(list.c_str(), keys.go_on());
}

}  // namespace qm
