// Shift-JIS <-> JIS and the UTF-8 conversion the tool's texts go through.

#include <gtest/gtest.h>

#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"
#include "encoding/utf8.h"

namespace tarv::encoding {
namespace {

// Checks the byte arithmetic between Shift-JIS and JIS, the conversion of whole texts to and from
// UTF-8, and the strict decoding of one UTF-8 character. The table rows hold a Shift-JIS pair
// beside its JIS pair and are run in both directions. The text tests also run conversions one
// after another, good ones following broken ones, to show that no partial character is carried
// over.
struct PairCase {
  std::uint8_t lead, trail, j1, j2;
  const char* why;
};

// One lead byte covers two JIS rows: 0x82 is row 0x23 for trails below 0x9F and row 0x24 from
// there on. So 82 60 gives cell 0x60 - 0x40 + 0x21 = 0x41, and 82 A0 gives 0xA0 - 0x9F + 0x21 =
// 0x22. For 82 80 the first sum is 0x61, less one for the gap, which is 0x60.
TEST(ShiftJisToJis, ConvertsBothWaysOverTheRowPairs) {
  const PairCase cases[] = {
      {0x82, 0xA0, 0x24, 0x22, "あ: even row (trail >= 0x9F)"},
      {0x81, 0x40, 0x21, 0x21, "U+3000 ideographic space: first cell of the table"},
      {0x82, 0x60, 0x23, 0x41, "Ａ: odd row, trail below 0x7F"},
      {0x82, 0x80, 0x23, 0x60, "a trail of 0x80 skips the gap at 0x7F"},
      {0x88, 0x9F, 0x30, 0x21, "亜: first kanji"},
      {0xE0, 0x40, 0x5F, 0x21, "first lead byte of the 0xE0 block"},
      {0xEA, 0xA4, 0x74, 0x26, "last JIS X 0208 row"},
  };
  for (const PairCase& c : cases) {
    const auto [j1, j2] = shiftJisToJis(c.lead, c.trail);
    EXPECT_EQ(j1, c.j1) << c.why;
    EXPECT_EQ(j2, c.j2) << c.why;
    // The way back starts from the expected bytes, not from the result above, so two errors that
    // cancel out cannot pass.
    const auto [lead, trail] = jisToShiftJis(c.j1, c.j2);
    EXPECT_EQ(lead, c.lead) << c.why;
    EXPECT_EQ(trail, c.trail) << c.why;
  }
}

TEST(TextEncoding, ConvertsTheToolsTextsAndRefusesWhatShiftJisLacks) {
  EXPECT_EQ(sjis("タイム　"), "\x83\x5E\x83\x43\x83\x80\x81\x40");
  EXPECT_EQ(sjis("ｽ"), "\xBD") << "half-width katakana is one byte";
  EXPECT_EQ(sjis("･"), "\xA5") << "the half-width middle dot of error 70";
  EXPECT_FALSE(utf8ToShiftJis("\xF0\x9F\x98\x80").has_value()) << "an emoji has no Shift-JIS form";
  // The literal is split because A is a hex digit and would otherwise be read as part of the
  // escape.
  EXPECT_EQ(shiftJisToUtf8("\x82\xA0" "A"), "あA");
  EXPECT_EQ(shiftJisToUtf8("\x82"), "\xEF\xBF\xBD") << "a lead byte cut short";
}

TEST(TextEncoding, EachConversionStartsAfreshWhateverTheLastLeftUndone) {
  // After a conversion that stopped at a bad or cut sequence, nothing of it reaches the
  // next: a trail byte alone is no character, and the next text converts as it is.
  EXPECT_EQ(shiftJisToUtf8("\x82\xA0\x82"), "あ\xEF\xBF\xBD");
  // A lead byte 0x82 kept from the call before would pair with 0xA0 here and give あ.
  EXPECT_EQ(shiftJisToUtf8("\xA0" "A"), "\xEF\xBF\xBD" "A") << "0xA0 does not complete the cut lead byte";
  EXPECT_EQ(shiftJisToUtf8("\x82\xA0"), "あ");
  EXPECT_FALSE(utf8ToShiftJis("\xE3\x81").has_value()) << "a UTF-8 character cut short";
  EXPECT_FALSE(utf8ToShiftJis("\x82").has_value()) << "a continuation byte does not complete it";
  EXPECT_EQ(utf8ToShiftJis("\xE3\x81\x82"), "\x82\xA0");
  EXPECT_FALSE(utf8ToShiftJis("A\xF0\x9F\x98\x80").has_value()) << "stopped at a character Shift-JIS lacks";
  // The failed call had already passed its A, so leftover output would show up here as AB.
  EXPECT_EQ(utf8ToShiftJis("B"), "B");
}

struct Utf8Case {
  const char* text;
  char32_t codePoint;  // when length > 0
  // Bytes the first character takes, or 0 where decoding must be refused.
  std::size_t length;
  const char* why;
};

TEST(Utf8, DecodesOneCharacterStrictly) {
  const Utf8Case cases[] = {
      {"A", U'A', 1, "ASCII is itself"},
      {"\xC2\xA5", 0xA5, 2, "the smallest lead of two bytes"},
      {"\xE3\x81\x82x", 0x3042, 3, "only the first character counts"},
      {"\xF0\x9F\x98\x80", 0x1F600, 4, "four bytes"},
      {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4, "the last code point"},
      {"\xC0\x80", 0, 0, "overlong NUL: 0xC0 begins no character"},
      {"\xE0\x80\xAF", 0, 0, "overlong '/' in three bytes"},
      {"\xED\xA0\x80", 0, 0, "a surrogate"},
      {"\xF4\x90\x80\x80", 0, 0, "above U+10FFFF"},
      {"\xF5\x80\x80\x80", 0, 0, "0xF5 begins no character"},
      {"\xE3\x81", 0, 0, "cut short"},
      {"\xE3\x41\x82", 0, 0, "a continuation byte missing"},
      {"\x80", 0, 0, "a continuation byte with no lead"},
      {"", 0, 0, "nothing"},
  };
  for (const Utf8Case& c : cases) {
    const Utf8Step step = decodeUtf8(c.text);
    EXPECT_EQ(step.length, c.length) << c.why;
    if (c.length > 0) {
      EXPECT_EQ(step.codePoint, c.codePoint) << c.why;
      // Encoding must give back exactly the bytes consumed, which works because overlong forms are
      // refused. The substr drops what follows the character, such as the x after あ.
      EXPECT_EQ(encodeUtf8(step.codePoint), std::string_view(c.text).substr(0, c.length)) << c.why;
    }
  }
  EXPECT_EQ(singleUtf8Character("\xE3\x81\x82"), char32_t{0x3042});
  EXPECT_FALSE(singleUtf8Character("\xE3\x81\x82x")) << "more than one character";
}

}  // namespace
}  // namespace tarv::encoding
