// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_messages.h"

#include <emscripten.h>

namespace qm {

namespace {

// Passes a note to the page's qmNote function, and does nothing if the page has none.
EM_JS(void, qm_js_note, (const char* text), {
  if (Module["qmNote"]) Module["qmNote"](UTF8ToString(text));
});

}  // namespace

void web_page_note(const std::string& text) { qm_js_note(text.c_str()); }

}  // namespace qm
