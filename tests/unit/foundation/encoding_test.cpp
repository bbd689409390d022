// Shift-JIS <-> JIS and the UTF-8 conversion the tool's texts go through.

#include <gtest/gtest.h>

#include "platform/encoding/shift_jis.h"
#include "platform/encoding/text_encoding.h"

namespace tarv::encoding {
namespace {

// Checks the byte arithmetic between Shift-JIS and JIS and the conversion of whole texts to and
// from UTF-8. Each table row holds a Shift-JIS pair beside its JIS pair and is run in both
// directions, and the text test adds single-byte katakana, a refused emoji and a pair cut short.
struct PairCase {
  std::uint8_t lead, trail, j1, j2;
  const char* why;
};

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
    // Starts from the table's JIS bytes and not from the result above, so that errors which cancel
    // out still show.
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
  EXPECT_EQ(shiftJisToUtf8("\x82\xA0" "A"), "あA");
  // The cut byte becomes one U+FFFD and is not silently dropped.
  EXPECT_EQ(shiftJisToUtf8("\x82"), "\xEF\xBF\xBD") << "a lead byte cut short";
}

}  // namespace
}  // namespace tarv::encoding
