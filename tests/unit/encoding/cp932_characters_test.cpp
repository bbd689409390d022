// The table of CP932's double-byte characters, made when the tool is built, against the
// C library's converter it was made from.

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "encoding/cp932_characters.h"
#include "encoding/shift_jis.h"
#include "encoding/utf8.h"
#include "support/iconv_cp932.h"

namespace tarv::encoding {
namespace {

std::string hexCode(int j1, int j2) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X", j1, j2);
  return text;
}

// Every code of the table reads as the converter reads its Shift-JIS pair, and a pair the
// converter reads as no single character is 0: a table written from another converter, or
// a generator that mapped a row wrongly, fails here.
TEST(Cp932Characters, EveryCodeIsWhatTheConverterReads) {
  testing::IconvCp932 iconv;
  int characters = 0;
  for (int j1 = kCp932FirstRow; j1 < kCp932FirstRow + kCp932Rows; ++j1) {
    for (int j2 = kJisFirstCell; j2 < kJisFirstCell + kJisCells; ++j2) {
      const auto [lead, trail] = jisToShiftJis(static_cast<std::uint8_t>(j1), static_cast<std::uint8_t>(j2));
      std::optional<char32_t> read;
      if (isShiftJisLeadByte(lead)) {
        const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        read = singleUtf8Character(iconv.toUtf8(std::string_view(pair, 2)));
        // A pair the converter refuses comes back as U+FFFD and the trail byte alone.
        if (read == U'\uFFFD') read.reset();
      }
      const char32_t listed = cp932Character(static_cast<std::uint8_t>(j1), static_cast<std::uint8_t>(j2));
      ASSERT_EQ(listed, read.value_or(0)) << "JIS " << hexCode(j1, j2);
      characters += listed != 0;
    }
  }
  EXPECT_EQ(characters, 9604) << "JIS X 0208, NEC row 13, both IBM extensions and the user-defined rows";
}

TEST(Cp932Characters, CodesOutsideTheTableHaveNone) {
  const struct {
    std::uint8_t j1, j2;
    const char* why;
  } cases[] = {
      {0x20, 0x21, "below the first row"},
      {0xA0, 0x21, "past the last row"},
      {0x21, 0x20, "below the first cell"},
      {0x21, 0x7F, "past the last cell"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp932Character(c.j1, c.j2), 0U) << c.why;
  EXPECT_EQ(cp932Character(0x24, 0x22), U'あ');
  EXPECT_EQ(cp932Character(0x93, 0x3D), U'\u7E8A') << "the first IBM extension kanji, Shift-JIS 0xFA5C";
}

}  // namespace
}  // namespace tarv::encoding
