// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/web/web_moments.h"

#include <emscripten.h>

#include <stdexcept>
#include <vector>

#include "platform/moments/chapter_list.h"
#include "platform/quoted.h"

// The page's functions (web/qm-moments.js): Module["qmPageText"](text),
// Module["qmLabel"](label), Module["qmChapter"](name, description, keys), and the
// property Module["qmMoment"].

// clang-format off
EM_JS(int, qm_js_hash_value, (const char* name, char* out, int cap), {
  var want = UTF8ToString(name) + "=";
  var v = "";
  var parts = (location.hash || "").replace(/^#/, "").split("&");
  for (var i = 0; i < parts.length; i++) {
    // The name must open the part, so "#xkeys=A" does not answer for "keys"; the first match wins.
    if (parts[i].indexOf(want) === 0) {
      var raw = parts[i].substring(want.length);
      // Plus signs are keys: only %-escapes are decoded.
      try { v = decodeURIComponent(raw); } catch (e) { v = raw; }
      break;
    }
  }
  var n = lengthBytesUTF8(v);
  if (n < cap) stringToUTF8(v, out, cap);
  return n;
});

EM_JS(void, qm_js_moment, (const char* s), {
  Module["qmMoment"] = UTF8ToString(s);
});

EM_JS(void, qm_js_page_text, (const char* s), {
  if (Module["qmPageText"]) Module["qmPageText"](UTF8ToString(s));
});

EM_JS(void, qm_js_label, (const char* s), {
  if (Module["qmLabel"]) Module["qmLabel"](UTF8ToString(s));
});

EM_JS(void, qm_js_chapter, (const char* name, const char* description, const char* keys), {
  if (Module["qmChapter"]) Module["qmChapter"](UTF8ToString(name), UTF8ToString(description), UTF8ToString(keys));
});
// clang-format on

namespace qm {

namespace {

// Asks again with a larger buffer until the value fits. The page returns the length without the
// closing zero and writes only if that is below the capacity: 255 bytes fit the first 256, while
// 256 bytes lead to a second call with 257.
std::string hash_value(const char* name) {
  std::vector<char> buf(256);
  for (;;) {
    const int n = qm_js_hash_value(name, buf.data(), static_cast<int>(buf.size()));
    if (n < static_cast<int>(buf.size())) return std::string(buf.data(), static_cast<std::size_t>(n));
    buf.resize(static_cast<std::size_t>(n) + 1);
  }
}

}  // namespace

void web_page_chapters(std::span<const Chapter> chapters, const LanguageTexts* texts) {
  for (const Chapter& c : chapters) {
    // Only the description is translated; the name stays as it is, since #chapter= is looked up by
    // it.
    const std::string_view description = SaidIn(texts, "chapter", c.description);
    // The views need not end in a zero, so each is copied to a string that lives until the call
    // returns.
    qm_js_chapter(std::string(c.name).c_str(), std::string(description).c_str(), std::string(c.keys).c_str());
  }
}

KeyScript web_page_start_keys(std::span<const Chapter> chapters) {
  const std::string keys = hash_value("keys");
  // A non-empty #keys= wins, and #chapter= is then not looked at.
  if (!keys.empty()) return parse_key_script(keys);
  const std::string chapter = hash_value("chapter");
  if (chapter.empty()) return {};
  const Chapter* c = find_chapter(chapters, chapter);
  if (!c) throw std::invalid_argument("unknown chapter " + quoted(chapter));
  return parse_key_script(c->keys);
}

void web_page_moment(const std::string& script) { qm_js_moment(script.c_str()); }

// Both callbacks hold this object's address, so it must stay where it was built.
WebPageText::WebPageText()
    : trace_([this](std::string_view l) { text_.trace_line(l); }),
      transcript_([this](std::string_view l) { text_.transcript_line(l); }) {}

// The options get pointers to members, so this object must outlive the run that uses them.
void WebPageText::attach(RunOptions& options) {
  options.trace = &trace_;
  options.trace_ops = ScreenText::trace_ops();
  options.transcript = &transcript_;
}

void WebPageText::key_read() {
  if (const auto t = text_.take()) qm_js_page_text(t->c_str());
  // The label goes out only when it differs from the last one sent.
  if (text_.label() != label_) {
    label_ = text_.label();
    qm_js_label(label_.c_str());
  }
}

}  // namespace qm
