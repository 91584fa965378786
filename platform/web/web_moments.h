// SPDX-License-Identifier: GPL-3.0-or-later
// The web page's side of moments and of the screen's text: the start script
// from the page address (#keys=, #chapter=), the moment's script for a
// link, the chapter list, and the text and label for screen readers.
#pragma once

#include <span>
#include <string>

#include "platform/chapter.h"
#include "platform/headless/key_script.h"
#include "platform/language.h"
#include "platform/moments/screen_text.h"
#include "platform/runtime.h"

namespace qm {

// The start script the page address asks for: #keys=SCRIPT (URL-encoded) or
// #chapter=NAME, one of `chapters`; empty when it asks for none. Throws
// KeyScriptError for a bad script and std::invalid_argument for an unknown
// chapter.
KeyScript web_page_start_keys(std::span<const Chapter> chapters);

// Gives the page the program's chapters, for its list.
void web_page_chapters(std::span<const Chapter> chapters, const LanguageTexts* texts);

// The keys read so far, for the page's moment link (F2).
void web_page_moment(const std::string& script);

// The screen's text and label, kept up to date on the page for screen
// readers: the run's trace and transcript feed it, and every key read
// puts what was drawn since the last one into the page's live region.
class WebPageText {
 public:
  WebPageText();
  // Sends the trace and transcript of the run here.
  void attach(RunOptions& options);
  // A key is about to be read.
  void key_read();

 private:
  ScreenText text_;
  LineFunction trace_, transcript_;
  std::string label_;
};

}  // namespace qm
