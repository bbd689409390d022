// Outside text in the problems' messages reaches a terminal: it is quoted and made safe.

#include <gtest/gtest.h>

#include <string>

#include "keymap/config/ascii_text.h"
#include "keymap/config/config_problems.h"

namespace tarv::keymap::config {
namespace {

TEST(Quoted, OutsideTextIsQuotedWithoutRawControlBytes) {
  struct Row {
    std::string text;
    std::string shown;
    const char* why;
  };
  const Row rows[] = {
      {"ESC", "'ESC'", "plain ASCII as it is"},
      {"a\tb\r\n", "'a\\tb\\r\\n'", "tabs and line ends escaped"},
      {std::string("\x1b[2J\0", 5), "'\\x1B[2J\\x00'", "ESC and NUL: a terminal would act on them"},
      {"it's \\", "'it\\'s \\\\'", "the quote and the backslash stay readable"},
      {"\xc3\xa9\xe3\x81\x82", "'\xc3\xa9\xe3\x81\x82'", "UTF-8 letters shown as they are"},
      {"\xc2\x9b" "31m", "'\\xC2\\x9B31m'", "C1's CSI in UTF-8: escaped"},
      {"\x9b\xff\xc3", "'\\x9B\\xFF\\xC3'", "bytes that are no UTF-8: escaped"},
      {"\x7f", "'\\x7F'", "DEL"},
      {std::string(61, 'x'), "'" + std::string(60, 'x') + "...'", "long text cut"},
  };
  for (const Row& row : rows) EXPECT_EQ(safeQuoted(row.text), row.shown) << row.why;
}

TEST(Quoted, ACutKeepsWholeCharacters) {
  const std::string text = std::string(59, 'x') + "\xe3\x81\x82";
  EXPECT_EQ(safeQuoted(text), "'" + std::string(59, 'x') + "...'");
}

TEST(LineCount, EachKindOfLineEndEndsOneLine) {
  EXPECT_EQ(lineCount(""), 0u);
  EXPECT_EQ(lineCount("a"), 1u);
  EXPECT_EQ(lineCount("a\n"), 1u);
  EXPECT_EQ(lineCount("a\r\nb\rc\nd"), 4u);
  EXPECT_EQ(lineCount("\n\n"), 2u);
  EXPECT_EQ(lineCount("\r\r\n"), 2u) << "CR, then CR LF";
}

}  // namespace
}  // namespace tarv::keymap::config
