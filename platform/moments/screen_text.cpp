// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/moments/screen_text.h"

#include "platform/utf8.h"

#include <cctype>
#include <cstdlib>

namespace qm {

namespace {

constexpr std::string_view kProgram = "QUANTAMIRAGE";

std::string_view trim(std::string_view s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

std::string collapse_blanks(std::string_view s) {
  std::string out;
  for (char c : s) {
    if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += c;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A menu entry, " 2.Wave diffraction only" or " Q)uit": its key and name.
bool menu_entry(std::string_view text, char& key, std::string& name) {
  const std::string_view t = trim(text);
  if (t.size() < 3) return false;
  const char k = t[0];
  if (!(std::isdigit(static_cast<unsigned char>(k)) || std::isupper(static_cast<unsigned char>(k)))) return false;
  if (t[1] == '.') {
    name = collapse_blanks(trim(t.substr(2)));
  } else if (t[1] == ')') {
    name = collapse_blanks(std::string(1, k) + std::string(t.substr(2)));
  } else {
    return false;
  }
  // A name starts with a letter, an accented one too (a UTF-8 lead byte).
  const auto first = static_cast<unsigned char>(name.empty() ? '\0' : name[0]);
  if (name.empty() || !((first & 0x80) != 0 || std::isalpha(first))) return false;
  key = k;
  return true;
}

// The string argument of a traced call: "…" with \" and \\ escaped.
std::string quoted(std::string_view s) {
  std::string out;
  const auto open = s.find('"');
  if (open == std::string_view::npos) return out;
  for (std::size_t i = open + 1; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      out += s[++i];
    } else if (s[i] == '"') {
      break;
    } else {
      out += s[i];
    }
  }
  return out;
}

// A byte of a letter: an ASCII letter, or a byte of a UTF-8 sequence (the
// accented letters of the translations).
bool letter_byte(char c) {
  return (static_cast<unsigned char>(c) & 0x80) != 0 || std::isalpha(static_cast<unsigned char>(c));
}

// Whether the line starts with a small letter, accented ones included
// (U+00DF to U+00FF, œ); a word broken at a line end goes on with one.
bool starts_lower(std::string_view line) {
  std::size_t i = 0;
  const char32_t c = utf8::Next(line, i);
  return (c < 0x80 && std::islower(static_cast<int>(c))) || (c >= 0xDF && c <= 0xFF && c != 0xF7) || c == 0x153;
}

}  // namespace

std::string ScreenText::join_lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& raw : lines) {
    const std::string line = collapse_blanks(trim(raw));
    if (line.empty()) continue;
    const bool split_word = out.size() >= 2 && out.back() == '-' && letter_byte(out[out.size() - 2]) &&
                            starts_lower(line);
    if (split_word) {
      out.pop_back();
    } else if (!out.empty()) {
      out += ' ';
    }
    out += line;
  }
  return out;
}

void ScreenText::text_drawn(std::string_view text) {
  char key = 0;
  std::string name;
  if (menu_entry(text, key, name)) drawn_entries_[key] = name;
}

void ScreenText::transcript_line(std::string_view line) {
  if (line.rfind("--- page ", 0) == 0) {
    pieces_.push_back({});
    in_page_ = true;
    return;
  }
  if (!in_page_) return;
  pieces_.back().lines.emplace_back(line);
  text_drawn(line);
}

void ScreenText::trace_line(std::string_view line) {
  // "T Op args"
  const auto sp = line.find(' ');
  if (sp == std::string_view::npos) return;
  const std::string_view rest = line.substr(sp + 1);
  if (rest.rfind("OutTextXY ", 0) == 0) {
    // The window writer draws its pages a character at a time; the
    // transcript has them. Whole strings are the other texts.
    const std::string text = quoted(rest);
    if (trim(text).size() < 2) return;
    in_page_ = false;
    pieces_.push_back({{text}});
    text_drawn(text);
  } else if (rest.rfind("ReadKey ", 0) == 0) {
    const int code = std::atoi(std::string(rest.substr(8)).c_str());
    const char key = static_cast<char>(std::toupper(code));
    if (const auto it = menu_.find(key); code > 0 && it != menu_.end()) {
      label_ = key == 'Q' ? std::string(kProgram) : std::string(kProgram) + ": " + it->second;
      menu_.clear();
    }
  } else if (rest.rfind("ClearDevice", 0) == 0) {
    // What was drawn before is no longer on the screen.
    menu_.clear();
    pieces_.clear();
    drawn_entries_.clear();
    in_page_ = false;
  }
}

std::optional<std::string> ScreenText::take() {
  if (!drawn_entries_.empty()) menu_ = std::move(drawn_entries_);
  drawn_entries_.clear();
  std::string text;
  for (const Piece& p : pieces_) {
    const std::string s = join_lines(p.lines);
    if (s.empty()) continue;
    if (!text.empty()) text += '\n';
    text += s;
  }
  pieces_.clear();
  in_page_ = false;
  if (text.empty()) return std::nullopt;
  return text;
}

}  // namespace qm
