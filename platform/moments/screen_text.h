// SPDX-License-Identifier: GPL-3.0-or-later
// What a sighted reader sees of the screen, as plain text, for a screen
// reader: the text pages as the window writer lays them out (the transcript)
// and the other texts drawn (prompts, menus, labels; from the call trace),
// read out each time the program waits for a key. Also the name of the
// demonstration chosen from the menus, for the screen's label.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

class ScreenText {
 public:
  // The operations the trace must carry.
  static std::set<std::string> trace_ops() { return {"OutTextXY", "ReadKey", "ClearDevice"}; }

  // One line of the transcript, and one of the call trace.
  void transcript_line(std::string_view line);
  void trace_line(std::string_view line);

  // The program waits for a key: the text drawn since the last wait, or
  // nothing when no text was drawn.
  std::optional<std::string> take();

  // "QUANTAMIRAGE: " and the demonstration last chosen in a menu.
  const std::string& label() const { return label_; }

  // Lines of a text page joined into sentences: words split at a line end
  // by a hyphen joined again, blanks collapsed.
  static std::string join_lines(const std::vector<std::string>& lines);

 private:
  void text_drawn(std::string_view text);

  struct Piece {
    std::vector<std::string> lines;  // a page's lines, or one drawn text
  };
  std::vector<Piece> pieces_;
  bool in_page_ = false;
  std::map<char, std::string> drawn_entries_;  // menu entries drawn since the last wait
  std::map<char, std::string> menu_;           // the menu the program waits at
  std::string label_ = "QUANTAMIRAGE";
};

}  // namespace qm
