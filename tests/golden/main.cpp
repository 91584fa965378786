// SPDX-License-Identifier: GPL-3.0-or-later
// qm_golden: the golden hashes of the tour (see golden.h).
//
//   qm_golden --write FILE   hash every tour path on every adapter into FILE
//   qm_golden --check FILE   hash them again and compare with FILE
//   qm_golden --wait-screens  print the hashes of every run's screens at its
//                             key waits outside the main menu, and its transcript
//
// Exit status 0 when the hashes were written or all match, 1 when one
// differs, 2 for a usage or file error.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "tests/golden/golden.h"

int main(int argc, char** argv) {
  using namespace qm::golden;
  if (argc == 2 && std::string(argv[1]) == "--wait-screens") {
    std::cout << FormatWaitScreens();
    return 0;
  }
  if (argc != 3 || (std::string(argv[1]) != "--write" && std::string(argv[1]) != "--check")) {
    std::cerr << "usage: qm_golden --write FILE | --check FILE | --wait-screens\n";
    return 2;
  }
  const std::string file = argv[2];
  const std::vector<Entry> now = HashTour();
  if (std::string(argv[1]) == "--write") {
    std::ofstream out(file);
    out << "# adapter|tour path|trace hash|transcript hash (FNV-1a 64); rewrite with `make golden`\n" << Format(now);
    out.close();
    if (!out) {
      std::cerr << "qm_golden: cannot write " << file << '\n';
      return 2;
    }
    std::cout << now.size() << " hashes written to " << file << '\n';
    return 0;
  }
  std::ifstream in(file);
  if (!in) {
    std::cerr << "qm_golden: cannot read " << file << '\n';
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<Entry> golden;
  try {
    golden = Parse(text.str());
  } catch (const std::exception& e) {
    std::cerr << "qm_golden: " << e.what() << '\n';
    return 2;
  }
  int differ = 0;
  const std::string lines_now = Format(now);
  for (std::size_t i = 0; i < std::max(now.size(), golden.size()); ++i) {
    if (i < now.size() && i < golden.size() && now[i] == golden[i]) continue;
    ++differ;
    if (i < golden.size()) std::cout << "golden: " << Format({golden[i]});
    if (i < now.size()) std::cout << "now:    " << Format({now[i]});
  }
  if (differ) {
    std::cout << differ << " of " << now.size() << " runs differ from " << file
              << " (after a change of behaviour on purpose: make golden)\n";
    return 1;
  }
  std::cout << "all " << now.size() << " runs match " << file << '\n';
  return 0;
}
