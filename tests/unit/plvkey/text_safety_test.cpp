/*
 * Tests how text and numbers are made fit for a terminal and for JSON. The two escapers differ on
 * the same trouble: the terminal one spells out each refused byte as \xHH, while the JSON one uses
 * JSON's own escapes and puts U+FFFD for a byte that is not UTF-8. Widths are counted in terminal
 * cells, not in bytes or characters. Each test is a table of its own and shares no state with the
 * others.
 */
#include <gtest/gtest.h>

#include "plvkey/output/json_text.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey::output {
namespace {

struct TextCase {
  std::string_view in;
  std::string_view out;
  const char* why;
};

TEST(PlvkeyTerminalText, ControlBytesNeverPassRaw) {
  // Some literals are split, as in "\xc2\x9b" "31m", because a hex escape takes in every hex digit
  // after it and would swallow the 3 and the 1.
  const TextCase cases[] = {
      {"plv_key.dat", "plv_key.dat", "plain ASCII passes"},
      {"キー.dat", "キー.dat", "printable UTF-8 passes"},
      {"a\x1b[2Jb", "a\\x1B[2Jb", "ESC, which would start a terminal command"},
      {"a\nb\r", "a\\x0Ab\\x0D", "line ends would forge output lines"},
      {"\x07\x7f", "\\x07\\x7F", "BEL and DEL"},
      {"\xc2\x9b" "31m", "\\xC2\\x9B31m", "the C1 CSI in UTF-8"},
      {"\x9b" "31m", "\\x9B31m", "a lone C1 byte, not UTF-8"},
      {"\x82\xa0", "\\x82\\xA0", "Shift-JIS bytes are not UTF-8"},
      {"\xe3\x82", "\\xE3\\x82", "a character cut short"},
      {"\xc0\xaf", "\\xC0\\xAF", "an overlong form"},
      {"\xed\xa0\x80", "\\xED\\xA0\\x80", "a surrogate"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(escapeForTerminal(c.in), c.out) << c.why;
}

TEST(PlvkeyTerminalText, DisplayWidth) {
  EXPECT_EQ(displayWidth("time"), 4);
  // Three characters in nine bytes take six cells.
  EXPECT_EQ(displayWidth("タイム"), 6) << "katakana are wide";
  EXPECT_EQ(displayWidth("ＢＯＭ"), 6) << "full-width letters are wide";
  EXPECT_EQ(displayWidth("↑"), 1) << "the arrows are narrow in a UTF-8 terminal";
  EXPECT_EQ(displayWidth("f·1"), 3) << "the middle dot is narrow";
  EXPECT_EQ(displayWidth("ｶﾅ"), 2) << "half-width katakana are narrow";
  // The character fills two of the four cells, so two blanks are added and not three.
  EXPECT_EQ(padded("下", 4), "下  ");
  EXPECT_EQ(padded("レーザー", 4), "レーザー") << "never cut, only padded";
}

TEST(PlvkeyJsonText, StringsAreAlwaysValidJson) {
  // Input and expected output are both C++ literals, so a backslash that JSON must contain is
  // written twice here.
  const TextCase cases[] = {
      {"Q", "\"Q\"", "plain"},
      {"a\"b\\c", "\"a\\\"b\\\\c\"", "quote and backslash"},
      {"\n\t\x01\x7f", "\"\\n\\t\\u0001\\u007f\"", "control characters"},
      {"↑カナ", "\"↑カナ\"", "UTF-8 stays as it is"},
      {"\xff" "a", "\"\\ufffda\"", "a byte that is not UTF-8 becomes U+FFFD"},
      {"\xc2\x85", "\"\\u0085\"", "a C1 control"},
      {"\xe2\x80\xa8", "\"\\u2028\"", "the line separator, which breaks JavaScript readers"},
  };
  for (const TextCase& c : cases) EXPECT_EQ(jsonString(c.in), c.out) << c.why;
}

TEST(PlvkeyJsonText, Numbers) {
  const std::pair<float, std::string_view> cases[] = {
      {64, "64"}, {0.5f, "0.5"}, {-3, "-3"}, {1E+07f, "1e+07"}, {-0.0f, "0"},
      {1.2345678f, "1.2345678"}, {3.4E+38f, "3.4e+38"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(jsonNumber(value), text) << value;
  // JSON has no way to write infinity, so null stands in its place.
  EXPECT_EQ(jsonNumber(std::numeric_limits<float>::infinity()), "null");
}

}  // namespace
}  // namespace tarv::plvkey::output
