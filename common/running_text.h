// SPDX-License-Identifier: GPL-3.0-or-later
// Running text: a page's lines, laid out by hand in English, as the sentences
// a translator translates. It names a page in the catalogue of translations
// (its msgid), so the catalogue tools and the program compute it alike.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace qm {

// The lines joined: a word broken at a line end made whole again (or kept
// with its own hyphen), "\n" where the page starts a new line on purpose (a
// heading, a blank line, an indented line, a sentence ended short of the
// measure), blanks inside a line run together, and a last line "|MARK" for
// the mark at the right of the last line (a page number or a key prompt).
std::string RunningText(std::span<const std::string_view> lines);

}  // namespace qm
