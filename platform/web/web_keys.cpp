// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's side of key waits: the oldest typed key, looked at without
// taking it, and the keys the current wait takes, which the page marks on
// its buttons (web/qm-keys.js).
#include "platform/web/web_keys.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(int, qm_js_peek_key, (int i), {
  var q = Module["qmKeys"];
  return q && q.length > i ? (q[i] & 255) : -1;
});

EM_JS(void, qm_js_wait_keys, (const char* keys, int go_on), {
  var list = UTF8ToString(keys);
  Module["qmWaitKeys"] = { keys: list ? list.split(",").map(Number) : [], goOn: go_on };
  if (Module["qmShowWaitKeys"]) Module["qmShowWaitKeys"](Module["qmWaitKeys"]);
});
// clang-format on

namespace qm {

int web_peek_key() {
  const int first = qm_js_peek_key(0);
  if (first != 0) return first;
  const int scan = qm_js_peek_key(1);
  return scan < 0 ? 0 : scan << 8;
}

void web_show_wait_keys(const WaitKeys& keys) {
  std::string list;
  for (int k : keys.keys()) {
    if (!list.empty()) list += ',';
    list += std::to_string(k);
  }
  qm_js_wait_keys(list.c_str(), keys.go_on());
}

}  // namespace qm
