/*
 * Checks the key names in both directions: from a code to its row, legend and description, and
 * from a typed name back to the code. One test walks the whole 7-bit range and another the whole
 * table, while tables of samples pin single legends and spellings. The two directions are tied
 * together by the round trip, in which each legend and ASCII name must find the row it came from.
 */
#include "machine/key_legends.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>

namespace tarv::machine {
namespace {

// True for printable ASCII, 0x20 to 0x7E, and for an empty string. A legend such as カナ fails at
// its first UTF-8 byte, 0xE3.
bool isAscii(std::string_view s) {
  for (unsigned char c : s) {
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

TEST(KeyLegends, EveryCodeWithAKeyHasOneAndTheGapsHaveNone) {
  // The keyboard has no key at 0x57-0x5F, 0x6C-0x6F and 0x75-0x7F; every other code from
  // 0x00 to 0x74 is a key.
  for (int code = 0; code < 0x80; ++code) {
    const bool gap = (code >= 0x57 && code <= 0x5F) || (code >= 0x6C && code <= 0x6F) || code >= 0x75;
    const KeyLegend* row = findKeyLegend(static_cast<KeyCode>(code));
    if (gap) {
      EXPECT_EQ(row, nullptr) << describeKeyCode(static_cast<KeyCode>(code));
      // Asking for the legend of a gap is allowed and gives empty text, so callers need no null
      // check here.
      EXPECT_EQ(keyLegend(static_cast<KeyCode>(code)), "");
    } else {
      // Asserted, not expected, because the lines below read through the pointer.
      ASSERT_NE(row, nullptr) << "code " << code;
      EXPECT_EQ(row->code, code);
      EXPECT_FALSE(row->legend.empty());
      EXPECT_TRUE(isAscii(row->asciiName)) << row->asciiName;
    }
  }
  // A lookup that only masked the code to 7 bits would turn 0x80 into 0x00 and answer with ESC.
  EXPECT_EQ(findKeyLegend(0x80), nullptr) << "above the 7-bit range";
  EXPECT_EQ(findKeyLegend(0xFF), nullptr) << "the 'no key' marker of the keyboard side";
}

TEST(KeyLegends, LegendsMatchTheKeyCaps) {
  const std::map<KeyCode, std::string_view> expected = {
      {0x00, "ESC"},   {0x01, "1"},        {0x0D, "¥"},    {0x10, "Q"},     {0x1C, "RETURN"},
      {0x1E, "S"},     {0x29, "Z"},        {0x33, "_"},    {0x34, "SPACE"}, {0x35, "XFER"},
      {0x36, "ROLL UP"}, {0x3A, "↑"},      {0x3D, "↓"},    {0x3E, "HOME CLR"}, {0x40, "KP -"},
      {0x42, "KP 7"},  {0x4F, "KP ,"},     {0x51, "NFER"}, {0x52, "vf·1"},  {0x56, "vf·5"},
      {0x60, "STOP"},  {0x62, "f·1"},      {0x6B, "f·10"}, {0x70, "SHIFT"}, {0x72, "カナ"},
      {0x74, "CTRL"},
  };
  for (const auto& [code, legend] : expected) EXPECT_EQ(keyLegend(code), legend) << describeKeyCode(code);
}

struct NameCase {
  std::string_view name;
  std::optional<KeyCode> code;
  const char* why;
};

// Names match whole, with case and blanks ignored: "rollup" finds ROLL UP, but "KP" finds nothing.
// A lone blank must not slip through as an empty name once blanks are ignored.
TEST(KeyLegends, FindKeyByName) {
  const NameCase cases[] = {
      {"Q", 0x10, "a letter by its legend"},
      {"q", 0x10, "letters ignore case"},
      {"↑", 0x3A, "the arrow legend itself"},
      {"up", 0x3A, "the arrow's ASCII name, any case"},
      {"f·1", 0x62, "the function key's legend with its middle dot"},
      {"F·10", 0x6B, "the legend in capitals"},
      {"F1", 0x62, "the function key's ASCII name"},
      {"f10", 0x6B, "two-digit function key, lower case"},
      {"F11", std::nullopt, "the keyboard has no f·11; vf·1 is its own key"},
      {"VF1", 0x52, "vf·1 by its ASCII name"},
      {"vf·5", 0x56, "vf·5 by its legend"},
      {"カナ", 0x72, "the kana key's legend"},
      {"kana", 0x72, "and its ASCII name"},
      {"¥", 0x0D, "the yen key's legend"},
      {"YEN", 0x0D, "and its ASCII name"},
      {"HOME CLR", 0x3E, "a legend with a blank"},
      {"homeclr", 0x3E, "the same without the blank"},
      {"HOME", 0x3E, "the alias most people type"},
      {"ROLL UP", 0x36, "legend with a blank"},
      {"rollup", 0x36, "without it"},
      {"ROLLDOWN", 0x37, "its neighbour"},
      {"KP 7", 0x42, "a keypad key by its legend"},
      {"kp7", 0x42, "and without the blank"},
      {"KP-", 0x40, "keypad minus without the blank"},
      {"-", 0x0B, "the main minus key is not the keypad one"},
      {",", 0x30, "the main comma"},
      {"KP ,", 0x4F, "the keypad comma"},
      {"enter", 0x1C, "ENTER is RETURN"},
      {"SPACE", 0x34, "SPACE is a word, not a blank"},
      {" ", std::nullopt, "a lone blank names nothing"},
      {"", std::nullopt, "nor does an empty name"},
      {"KP", std::nullopt, "a prefix is not a key"},
      {"QQ", std::nullopt, "two letters are not one key"},
      {"\x1b", std::nullopt, "a raw ESC byte is not the ESC key's name"},
  };
  for (const NameCase& c : cases) {
    // The quotes in the message make the blank and the empty name visible in a failure.
    EXPECT_EQ(findKeyByName(c.name), c.code) << "'" << c.name << "': " << c.why;
  }
}

TEST(KeyLegends, EveryLegendAndAsciiNameLeadsBackToItsKeyAlone) {
  // A name shared by two keys would make the lookup pick one silently.
  std::set<std::string> seen;
  for (const KeyLegend& row : keyLegends()) {
    // If two rows shared a legend, the lookup could return just one of their codes, and the other
    // row would fail here.
    EXPECT_EQ(findKeyByName(row.legend), row.code) << describeKeyCode(row.code);
    EXPECT_EQ(findKeyByName(row.asciiName), row.code) << describeKeyCode(row.code);
    // Folds the name the way the lookup compares, to capitals without blanks, so "KP 7" becomes
    // "KP7". Names that differ only in case or blanks then collide in the set.
    std::string folded;
    for (char c : row.asciiName) {
      // The cast to unsigned char is needed because toupper is undefined for negative values.
      if (c != ' ') folded += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_TRUE(seen.insert(folded).second) << "two keys are both called " << folded;
  }
}

TEST(KeyLegends, DescribeKeyCode) {
  EXPECT_EQ(describeKeyCode(0x3A), "0x3A UP");
  EXPECT_EQ(describeKeyCode(0x72), "0x72 KANA") << "ASCII even for a non-ASCII legend";
  EXPECT_EQ(describeKeyCode(0x57), "0x57 (no key)");
}

}  // namespace
}  // namespace tarv::machine
