// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/quoted.h"

#include <gtest/gtest.h>

#include <string>

namespace qm {
namespace {

// Runs a table of strings through escaped and compares what is shown, then checks that quoted
// applies the same escapes between double quotes.
TEST(Escaped, ShowsUntrustedTextSafely) {
  struct Case {
    const char* what;
    std::string text;
    std::size_t max;
    std::string shown;
  };
  const std::string sixty(60, 'x');
  // The limit counts characters as shown, including the dots. The text abcdef\x01 would need 6 + 4
  // = 10, so a limit of 8 leaves room for five letters and the dots. Five two-byte letters count
  // as 5 and fit a limit of 5. The row with a NUL passes its length of 10, as the string would
  // otherwise end at the NUL.
  const Case cases[] = {
      {"plain text", "keys.txt", 60, "keys.txt"},
      {"terminal escapes", "\x1b]2;owned\x07\x1b[2J", 60, "\\x1b]2;owned\\x07\\x1b[2J"},
      {"line breaks, tab, NUL, DEL", std::string("a\nb\rc\td\0e\x7f", 10), 60, "a\\x0ab\\x0dc\\x09d\\x00e\\x7f"},
      {"backslash and quote", "a\\b\"c", 60, "a\\\\b\\\"c"},
      {"UTF-8 letters stay", "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80", 60, "caf\xc3\xa9 \xe2\x86\x92 \xf0\x9f\x98\x80"},
      {"a C1 control (CSI) is escaped", "a\xc2\x9b" "2J", 60, "a\\xc2\\x9b2J"},
      {"bidirectional overrides are escaped", "a\xe2\x80\xae" "cba\xe2\x81\xa6", 60, "a\\xe2\\x80\\xaecba\\xe2\\x81\\xa6"},
      {"bytes that are not UTF-8", "\xff\xc3(\xe2\x82", 60, "\\xff\\xc3(\\xe2\\x82"},
      {"an overlong encoding", "\xe0\x80\xaf", 60, "\\xe0\\x80\\xaf"},
      {"exactly the limit is whole", sixty, 60, sixty},
      {"one past the limit is cut", sixty + "y", 60, std::string(57, 'x') + "..."},
      {"an escape is never cut in two", "abcdef\x01", 8, "abcde..."},
      {"a UTF-8 letter counts once", "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 5, "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"empty", "", 60, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(escaped(c.text, c.max), c.shown) << c.what;
  EXPECT_EQ(quoted("a\"b"), "\"a\\\"b\"");
}

}  // namespace
}  // namespace qm
