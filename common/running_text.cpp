// SPDX-License-Identifier: GPL-3.0-or-later
// Running text (see running_text.h).
#include "common/running_text.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "common/page_writer.h"

namespace qm {
namespace {

// Words whose own hyphen falls at a line end in the English pages.
constexpr std::string_view kCompounds[] = {"photon-counting", "many-worlds",   "delayed-choice",
                                           "down-converter",  "half-silvered", "voltage-switched",
                                           "beam-splitter",   "hard-won"};

bool alpha(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

std::string_view right_trimmed(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The mark at the end of the last line, or npos: a prompt from "PRESS" on
// (after blanks, dashes or a sign the text runs into it with), a page
// number after two blanks or dashes or alone on its line, or "SPACE".
std::size_t mark_start(std::string_view line) {
  const auto apart = [&](std::size_t at) {
    const std::string_view before = right_trimmed(line.substr(0, at));
    return before.empty() || at - before.size() >= 2 || before.back() == '-';
  };
  if (const auto press = line.rfind("PRESS"); press != std::string_view::npos) {
    // Not "Then PRESS RIGHT ARROW", where the prompt is the sentence's end.
    const std::string_view before = right_trimmed(line.substr(0, press));
    if (before.empty() || press - before.size() >= 2 || !alpha(before.back())) return press;
  }
  if (line.ends_with(" SPACE")) return line.size() - 5;
  std::size_t k = line.size();
  while (k > 0 && digit(line[k - 1])) --k;
  return k < line.size() && apart(k) ? k : std::string_view::npos;
}

std::string_view first_word(std::string_view line) {
  const auto b = line.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  const auto e = line.find(' ', b);
  return line.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b);
}

}  // namespace

std::string RunningText(std::span<const std::string_view> page) {
  const std::size_t measure = page.empty() ? 0 : page.front().size();
  std::vector<std::string> lines;
  // Each line as the writer draws it: cut to the measure, and left out
  // when it ends in too many blanks.
  for (std::string_view l : page) {
    const std::string_view cut = l.substr(0, std::min(measure, l.size()));
    const std::string_view text = right_trimmed(cut);
    const bool drawn = static_cast<int>(measure - text.size()) <= kMostTrailingBlanksDrawn;
    lines.emplace_back(drawn ? text : std::string_view());
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  std::string mark;
  if (!lines.empty()) {
    std::string& last = lines.back();
    const std::size_t m = mark_start(last);
    if (m != std::string::npos) {
      mark = last.substr(m);
      std::string text = last.substr(0, m);
      last = std::string(right_trimmed(text));
      if (last.find_first_not_of(' ') == std::string::npos) lines.pop_back();
    }
  }

  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (i == 0) {
      out = line;
      continue;
    }
    const std::string& prev = lines[i - 1];
    if (line.empty() || prev.empty() || line.front() == ' ') {
      out += "\n" + line;
      continue;
    }
    // A word broken at the line end: "can-" "celed" is "canceled", but
    // "photon-" "counting" keeps its own hyphen.
    const bool broken = prev.size() >= 2 && prev.back() == '-' && alpha(prev[prev.size() - 2]) &&
                        !prev.ends_with("--") && alpha(line.front());
    if (broken) {
      std::size_t s = prev.size() - 1;
      while (s > 0 && alpha(prev[s - 1])) --s;
      std::size_t e = 0;
      while (e < line.size() && alpha(line[e])) ++e;
      const std::string whole = lower(prev.substr(s, prev.size() - 1 - s)) + "-" + lower(line.substr(0, e));
      const bool own = std::find(std::begin(kCompounds), std::end(kCompounds), whole) !=
                           std::end(kCompounds) ||
                       std::isupper(static_cast<unsigned char>(line.front()));
      if (!own) out.pop_back();
      out += line;
      continue;
    }
    // A sentence or heading ended short of the measure, though the next
    // word would have fitted: the page starts a new line on purpose.
    const char end = prev.back();
    const bool ended = end == '.' || end == ':' || end == '?' || end == '!';
    if (ended && prev.size() + 1 + first_word(line).size() <= measure) {
      out += "\n" + line;
    } else {
      out += " " + line;
    }
  }
  // A run of blanks between words is one blank; the blanks that indent a
  // line stay.
  std::string joined;
  for (std::size_t i = 0; i < out.size();) {
    if (out[i] != ' ') {
      joined += out[i++];
      continue;
    }
    std::size_t e = i;
    while (e < out.size() && out[e] == ' ') ++e;
    const bool between = i > 0 && out[i - 1] != '\n' && e < out.size();
    joined += between ? std::string(" ") : out.substr(i, e - i);
    i = e;
  }
  if (!mark.empty()) joined += "\n|" + mark;
  return joined;
}

}  // namespace qm
