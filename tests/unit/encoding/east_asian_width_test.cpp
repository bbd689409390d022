// The one width table the presenter and plvkey share.

#include <gtest/gtest.h>

#include <locale.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "encoding/east_asian_width.h"

namespace tarv::encoding {
namespace {

// Checks how code points are sorted into one column, two columns or no agreed width. A table pins
// chosen characters, a sweep compares the sure answers with the C library's wcwidth, and a last
// test fixes the column count of each class. The sweep depends on that count being 0 for InDoubt,
// because it skips on 0. The table therefore has to cover InDoubt itself, along with the values
// from 0x110000 up that the sweep never reaches.
TEST(EastAsianWidth, ClassesOfTheCharactersTheToolShows) {
  struct Case {
    // A code point and not a string, so that a case can hold a value that is no character, such as
    // 0xD800 or 0xFFFFFFFF.
    char32_t codePoint;
    EastAsianWidth width;
    const char* why;
  };
  const Case cases[] = {
      {U'A', EastAsianWidth::Narrow, "ASCII"},
      {U' ', EastAsianWidth::Narrow, "the space, first of the printable ASCII range"},
      {U'~', EastAsianWidth::Narrow, "last printable ASCII"},
      {U'¥', EastAsianWidth::Narrow, "the yen sign the PC-9801 draws at 0x5C"},
      {U'ｱ', EastAsianWidth::Narrow, "half-width katakana"},
      {U'｡', EastAsianWidth::Narrow, "first half-width form, U+FF61"},
      {U'ﾟ', EastAsianWidth::Narrow, "the half-width semi-voiced mark, U+FF9F"},
      {U'あ', EastAsianWidth::Wide, "hiragana"},
      {U'タ', EastAsianWidth::Wide, "katakana"},
      {U'漢', EastAsianWidth::Wide, "a kanji"},
      {U'　', EastAsianWidth::Wide, "the ideographic space of the action labels (Full-width)"},
      {U'Ｂ', EastAsianWidth::Wide, "a full-width letter (Full-width)"},
      {U'￥', EastAsianWidth::Wide, "the full-width yen sign, U+FFE5"},
      {U'〓', EastAsianWidth::Wide, "the geta mark shown for a code with no character"},
      {U'𠀋', EastAsianWidth::Wide, "a kanji beyond the BMP"},
      {U'😀', EastAsianWidth::Wide, "an emoji with wide presentation"},
      {U'Α', EastAsianWidth::InDoubt, "Greek is Ambiguous"},
      {U'─', EastAsianWidth::InDoubt, "box drawing is Ambiguous"},
      {U'①', EastAsianWidth::InDoubt, "a circled digit is Ambiguous"},
      {U'→', EastAsianWidth::InDoubt, "the arrows are Ambiguous"},
      {U'·', EastAsianWidth::InDoubt, "the middle dot is Ambiguous"},
      {U'☺', EastAsianWidth::InDoubt, "Neutral: its width follows the terminal's Unicode version"},
      {U'é', EastAsianWidth::InDoubt, "Latin-1 letters are Ambiguous"},
      {U'\u0301', EastAsianWidth::InDoubt, "a combining mark takes no column of its own"},
      {U'\u3099', EastAsianWidth::InDoubt, "the combining voiced mark: Wide, yet no column of its own"},
      {U'\t', EastAsianWidth::InDoubt, "a control has no width"},
      {U'\x7F', EastAsianWidth::InDoubt, "DEL"},
      {U'\x9B', EastAsianWidth::InDoubt, "a C1 control"},
      {char32_t{0x3097}, EastAsianWidth::InDoubt, "unassigned, inside the hiragana block"},
      {char32_t{0xD800}, EastAsianWidth::InDoubt, "a surrogate is no character"},
      {char32_t{0xE000}, EastAsianWidth::InDoubt, "private use: no terminal agrees on it"},
      {char32_t{0x110000}, EastAsianWidth::InDoubt, "beyond Unicode"},
      {char32_t{0xFFFFFFFF}, EastAsianWidth::InDoubt, "the largest value"},
  };
  for (const Case& c : cases) {
    // The cast makes the code point print as a number; in hex without padding, hiragana あ reads
    // U+3042 and a tab reads U+9.
    EXPECT_EQ(eastAsianWidth(c.codePoint), c.width) << "U+" << std::hex << std::uppercase
                                                    << static_cast<unsigned>(c.codePoint) << ": " << c.why;
  }
}

// glibc's own width table: a terminal program's wcwidth in a UTF-8 locale. Where the table
// says every terminal agrees, that one must agree too.
TEST(EastAsianWidth, AgreesWithTheCLibraryWhereverItIsSure) {
  // Named outright so that the result does not hang on the environment's locale; LC_CTYPE is the
  // category wcwidth depends on.
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  // A failed ASSERT leaves the test here, before the thread's locale has been changed, so there is
  // nothing to restore.
  ASSERT_NE(utf8, static_cast<locale_t>(0));
  const locale_t previous = uselocale(utf8);
  int wide = 0, narrow = 0;
  std::string mismatches;
  for (char32_t cp = 0; cp < 0x110000; ++cp) {
    const int columns = agreedColumns(eastAsianWidth(cp));
    // InDoubt makes no claim, so it is neither compared nor counted.
    if (columns == 0) continue;
    (columns == 2 ? wide : narrow) += 1;
    const int libc = ::wcwidth(static_cast<wchar_t>(cp));
    // Only the list is capped, not the loop, since the counts below need the whole range. The size
    // is tested before appending, so the text can end slightly past 400 characters.
    if (libc != columns && mismatches.size() < 400) {
      char text[32];
      std::snprintf(text, sizeof text, " U+%04X(%d)", static_cast<unsigned>(cp), libc);
      mismatches += text;
    }
  }
  // The thread must be off this locale before it is freed. The expectations come afterwards, so
  // they run under the previous locale.
  uselocale(previous);
  freelocale(utf8);
  EXPECT_EQ(mismatches, "");
  // Without these two minimums a table that answered InDoubt for everything would pass, because
  // nothing would be compared.
  EXPECT_GT(wide, 90000) << "the ideographs at least";
  EXPECT_GT(narrow, 150) << "ASCII and the half-width forms";
}

TEST(EastAsianWidth, AgreedColumns) {
  EXPECT_EQ(agreedColumns(EastAsianWidth::Narrow), 1);
  EXPECT_EQ(agreedColumns(EastAsianWidth::Wide), 2);
  EXPECT_EQ(agreedColumns(EastAsianWidth::InDoubt), 0);
}

}  // namespace
}  // namespace tarv::encoding
