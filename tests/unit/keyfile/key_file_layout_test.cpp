// Which of the file's numbers goes where, and the bytes the writer makes.

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "keyfile/key_file_layout.h"

namespace tarv::keyfile {
namespace {

// Passes whole key files through memory in both directions, from bytes to KeyFileContents and back
// to text. The layout is 17 lines of two numbers: eight of group and mask for player1, one for the
// spacer, eight for player2. The reader counts numbers, not lines, so line ends matter only as
// separators, while the writer produces the fixed 17 lines. Most cases build their bytes with
// lines, read them through readInto and then check the fields, the error or the output of
// keyFileText.
std::string lines(const std::string& line, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += line;
  return s;
}

// Returns the reader's error code, 0 when all 34 numbers were found. The tests look at the
// contents only after a 0.
int readInto(const std::string& bytes, KeyFileContents& into) {
  MemoryByteSource source(bytes);
  return readKeyFileNumbers(source, into);
}

TEST(KeyFileLayout, TheNumbersFillBothTablesAndTheSpacerInFileOrder) {
  std::string file;
  for (int line = 0; line < 17; ++line) {
    // Each number equals its place in the file, from 1 to 34, so a value found in the wrong slot
    // tells which number landed there.
    file += std::to_string(2 * line + 1) + "," + std::to_string(2 * line + 2) + "\r\n";
  }
  KeyFileContents c;
  ASSERT_EQ(readInto(file, c), 0);
  // player1 takes numbers 1 to 16 and the ninth line holds 17 and 18, so player2 starts at 19. For
  // row 7 the formulas give 15 and 16 for player1, 33 and 34 for player2.
  for (std::size_t row = 0; row < 8; ++row) {
    EXPECT_EQ(c.player1[row].group, static_cast<float>(2 * row + 1)) << "1P row " << row + 1;
    EXPECT_EQ(c.player1[row].mask, static_cast<float>(2 * row + 2)) << "1P row " << row + 1;
    EXPECT_EQ(c.player2[row].group, static_cast<float>(2 * row + 19)) << "2P row " << row + 1;
    EXPECT_EQ(c.player2[row].mask, static_cast<float>(2 * row + 20)) << "2P row " << row + 1;
  }
  EXPECT_EQ(c.spacer, 18.0f) << "the 18th number is kept";
  // Written back: the same lines, except that the ninth holds the spacer twice.
  std::string expected = file;
  // Both texts are five characters long, so the lines after the ninth keep their offsets. The 17
  // is read but not stored, which is why it cannot come back.
  expected.replace(expected.find("17,18"), 5, "18,18");
  EXPECT_EQ(keyFileText(c), expected);
}

TEST(KeyFileLayout, WritesTheWorkedExampleAndTheAllZeroFile) {
  KeyFileContents zero;
  const std::string allZero = keyFileText(zero);
  // 17 lines of five bytes each: two digits, the comma, CR and LF.
  EXPECT_EQ(allZero.size(), 85u);
  EXPECT_EQ(allZero, lines("0,0\r\n", 17));

  KeyFileContents c;
  c.player2[2] = {3.0f, 64.0f};
  const std::string text = keyFileText(c);
  EXPECT_EQ(text.substr(5 * 11, 6), "\x33\x2C\x36\x34\x0D\x0A") << "2P row 3 is line 12";
}

TEST(KeyFileLayout, TheSpacerLineIsWrittenBackAsItsSecondNumberTwice) {
  struct Case {
    std::string ninthLine;
    std::string written;
    const char* why;
  } const cases[] = {
      {"5,5\r\n", "5,5\r\n", "the same number twice"},
      {"1,2\r\n", "2,2\r\n", "the second number replaces the first"},
      {" 7 , 7\r\n", "7,7\r\n", "blanks are not kept"},
      {"1.5,1E7\r\n", "1E+07,1E+07\r\n", "the writer's own form of the number"},
  };
  for (const Case& k : cases) {
    KeyFileContents c;
    ASSERT_EQ(readInto(lines("0,0\r\n", 8) + k.ninthLine + lines("0,0\r\n", 8), c), 0) << k.why;
    // The eight zero lines in front take 40 bytes, so the ninth starts at offset 40. The expected
    // text includes its CR LF, so extra characters after the second number would show.
    EXPECT_EQ(keyFileText(c).substr(40, k.written.size()), k.written) << k.why;
  }
}

TEST(KeyFileLayout, ValuesAreWrittenBackInTheWritersForm) {
  KeyFileContents c;
  // Six numbers stand on one line and 15 lines add 30 more, 36 in all; the reader takes the first
  // 34 and leaves the last two. The writer puts the six on three lines, since it keeps nothing of
  // the file's own line division.
  ASSERT_EQ(readInto("1.5,1E7,-3,1234567,12345678,1.23456789\r\n" + lines("0,0\r\n", 15), c), 0);
  EXPECT_EQ(keyFileText(c).substr(0, 46), "1.5,1E+07\r\n-3,1234567\r\n1.234568E+07,1.234568\r\n");
}

// Success depends only on getting 34 numbers before the end or an error. A blank line among 16
// full ones gives 33 numbers, one too few. 17 lines ending in LF alone give 18, since each of the
// 16 inner line ends joins two numbers into one.
TEST(KeyFileLayout, ReadsThirtyFourNumbersAndNothingAfter) {
  const std::string full = lines("1,2\r\n", 17);
  struct Case {
    std::string bytes;
    int error;
    const char* why;
  } const cases[] = {
      {full, 0, "17 lines"},
      {lines("1,2,", 17), 0, "one line of 34 numbers"},
      {full + "1E+39,1E+39\r\n", 0, "lines after the 17th are not read: no overflow"},
      {full.substr(0, full.size() - 2), 0, "no line end after the last number"},
      {full + "\x1a", 0, "an end-of-file byte after the last line"},
      {"", 62, "an empty file"},
      {lines("1,2\r\n", 16) + "1\r\n", 62, "33 numbers"},
      {lines("1,2\r\n", 16) + "1,", 62, "33 numbers and a comma: the 34th never begins"},
      {lines("1,2\r\n", 16) + "1,\x1a" "2", 62, "the 34th number after the end-of-file byte"},
      {lines("1,2\r\n", 9) + "1E+39,0\r\n" + lines("1,2\r\n", 7), 6, "an overflow"},
      {lines("1,2\r\n", 9) + "99999%,0\r\n" + lines("1,2\r\n", 7), 13, "a type mark the number does not fit"},
      {lines("1,2\r\n", 16) + "1,1E+39", 6, "an overflow in the 34th number"},
      {lines("1,2\n", 17), 62, "LF-only line ends join lines: too few numbers"},
      {lines("1,2\r\n", 8) + "\r\n" + lines("1,2\r\n", 8), 62, "a blank line moves every later number"},
  };
  for (const Case& k : cases) {
    KeyFileContents c;
    EXPECT_EQ(readInto(k.bytes, c), k.error) << k.why;
  }
}

// What makes a file's numbers look odd is worth naming: numbers run together across LF-only
// line ends, and only that.
TEST(KeyFileLayout, TheReadingNotesNumbersRunAcrossLines) {
  struct Case {
    std::string bytes;
    bool ranAcross;
    const char* why;
  } const cases[] = {
      {lines("1,2\n", 34), true, "every line ends in LF alone"},
      {"3,64\n1,2\r\n" + lines("1,2\r\n", 16), true, "one line ends in LF alone"},
      {lines("1,2\r\n", 17), false, "CR LF throughout"},
      {lines("1,2\r\n", 16) + "1,2\n", false, "the last line's LF: nothing runs into it"},
      {lines("1,2\r\n", 17) + "1,2\n3", false, "past the 34th number: not read"},
      {std::string("1\n\0\t,2\r\n", 7) + lines("1,2\r\n", 16), false, "only a NUL and a TAB after the LF: ignored"},
      {lines(std::string("1,2\r\0\n", 6), 17), false,
       "CR NUL LF: the CR ends each line's last number, the next field only starts with the LF"},
      {"1,\n2\r\n" + lines("1,2\r\n", 16), false, "an LF alone after a comma: nothing ran into the next number"},
  };
  for (const Case& k : cases) {
    KeyFileContents c;
    MemoryByteSource source(k.bytes);
    ReadingNotes notes;
    readKeyFileNumbers(source, c, {}, &notes);
    EXPECT_EQ(notes.numbersRanAcrossLines, k.ranAcross) << k.why;
  }
}

TEST(KeyFileLayout, OnlyFiniteNumbersAreWritable) {
  KeyFileContents c;
  EXPECT_TRUE(allNumbersWritable(c));
  c.spacer = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(allNumbersWritable(c));
  // The spacer is made finite again so that the second refusal can come only from the NaN. That
  // NaN sits in the last number of the file, so a check that stops early would miss it.
  c.spacer = 0.0f;
  c.player2[7].mask = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(allNumbersWritable(c));
}

}  // namespace
}  // namespace tarv::keyfile
