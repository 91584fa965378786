// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's language (see web_language.h).
#include "platform/web/web_language.h"

#include <emscripten.h>

#include <cstdlib>

namespace qm {
namespace {

// Reads the language code the page chose and turns the text loaded for it into tables of sayings
// and pages. The bytes stay in data_, and the other tables are views into it, built in the
// constructor.
EM_JS(int, qm_js_language, (char* out, int cap), {
  var v = Module["qmLanguage"] || "en";
  stringToUTF8(v, out, cap);
  return lengthBytesUTF8(v);
});

// The program's texts of the page's language; the caller frees them.
EM_ASYNC_JS(char*, qm_js_language_texts, (), {
  var text = "";
  try { text = (await Module["qmLanguageTexts"]) || ""; } catch (e) {}
  var n = lengthBytesUTF8(text) + 1;
  var out = _malloc(n);
  stringToUTF8(text, out, n);
  return out;
});

constexpr char kField = '\x1f', kRecord = '\x1e';

// The pieces are views into s, so s must outlive them. Empty pieces between separators are kept,
// but a separator at the end adds none: with a comma, "a,,b," gives "a", "" and "b".
std::vector<std::string_view> split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (start < s.size()) {
    std::size_t end = s.find(sep, start);
    if (end == std::string_view::npos) end = s.size();
    out.push_back(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

}  // namespace

std::string web_page_language() {
  char buf[8];
  const int n = qm_js_language(buf, static_cast<int>(sizeof buf));
  // n is the full length even when the copy was cut, so 8 bytes or more count as unknown, which
  // ends as "en".
  const std::string code = n > 0 && n < static_cast<int>(sizeof buf) ? std::string(buf, static_cast<std::size_t>(n)) : "";
  for (const char* known : {"de", "fr", "es"}) {
    if (code == known) return code;
  }
  return "en";
}

WebLanguageTexts::WebLanguageTexts(const std::string& code) : code_(code) {
  if (code_ == "en") return;
  char* loaded = qm_js_language_texts();
  data_ = loaded;
  // data_ has its own copy by now, so the page's buffer can go.
  std::free(loaded);
  // Two passes: the page lines first, so that the pages' spans into them
  // stay put.
  const std::vector<std::string_view> records = split(data_, kRecord);
  for (std::string_view r : records) {
    const std::vector<std::string_view> f = split(r, kField);
    if (f.size() >= 2 && f[0] == "P") lines_.insert(lines_.end(), f.begin() + 2, f.end());
  }
  std::size_t line = 0;
  for (std::string_view r : records) {
    const std::vector<std::string_view> f = split(r, kField);
    if (f.size() == 4 && f[0] == "S") {
      said_.push_back({f[1], f[2], f[3]});
    } else if (f.size() >= 2 && f[0] == "P") {
      const std::size_t n = f.size() - 2;
      // Pages of 2 and 3 lines take lines_ 0 to 1 and 2 to 4.
      pages_.push_back({f[1], std::span<const std::string_view>(lines_).subspan(line, n)});
      line += n;
    }
  }
  texts_ = {code_, said_, pages_};
}

}  // namespace qm
