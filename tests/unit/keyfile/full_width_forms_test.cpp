// Which double-byte characters a number field reads as one byte. The table is made when
// the tool is built; these tests take each form's Shift-JIS bytes from the tool's own
// conversion (held to the C library's converter by its tests), so a form the table holds
// under another code fails.

#include <gtest/gtest.h>

#include <string>

#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"
#include "encoding/utf8.h"
#include "keyfile/full_width_forms.h"

namespace tarv::keyfile {
namespace {

using encoding::sjis;

// The full-width form of printable ASCII: the block from U+FF01 in ASCII's order, but for
// the characters CP932 writes otherwise. Nothing for the comma and the double quote,
// whose full-width forms a field leaves as they are.
char32_t fullWidthFormOf(char c) {
  switch (c) {
    case ' ': return U'\u3000';
    case '\'': return U'’';
    case '\\': return U'￥';  // the PC-9801 shows 0x5C as the yen sign
    case '~': return U'￣';   // and 0x7E as the overline
    case ',':
    case '"': return 0;
    default: return U'\uFF01' + static_cast<char32_t>(c - '!');
  }
}

// The full-width katakana and signs of the half-width ones 0xA1-0xDF, in order.
constexpr std::string_view kKatakana =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワン゛゜";

TEST(FullWidthForms, EachFormReadsAsItsOneByteCharacter) {
  int folded = 0;
  for (char c = ' '; c <= '~'; ++c) {
    const char32_t form = fullWidthFormOf(c);
    if (form == 0) continue;
    EXPECT_EQ(foldFullWidthForms(sjis(encoding::encodeUtf8(form))), std::string(1, c)) << "'" << c << "'";
    ++folded;
  }
  std::string_view rest = kKatakana;
  for (int b = 0xA1; b <= 0xDF; ++b) {
    const encoding::Utf8Step step = encoding::decodeUtf8(rest);
    ASSERT_GT(step.length, 0U);
    EXPECT_EQ(foldFullWidthForms(sjis(rest.substr(0, step.length))), std::string(1, static_cast<char>(b)))
        << "half-width 0x" << std::hex << b;
    rest.remove_prefix(step.length);
    ++folded;
  }
  EXPECT_TRUE(rest.empty());
  EXPECT_EQ(folded, 156);
}

TEST(FullWidthForms, NothingElseIsFolded) {
  EXPECT_EQ(foldFullWidthForms(sjis("，")), sjis("，")) << "the full-width comma is not a field's comma";
  EXPECT_EQ(foldFullWidthForms(sjis("”")), sjis("”")) << "nor the closing quote a quote";
  // Every double-byte code of JIS X 0208: only the 156 forms above become one byte.
  int folded = 0;
  for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
    for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
      const auto [lead, trail] = encoding::jisToShiftJis(static_cast<std::uint8_t>(j1), static_cast<std::uint8_t>(j2));
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string out = foldFullWidthForms(pair);
      if (out != pair) {
        EXPECT_EQ(out.size(), 1U);
        ++folded;
      }
    }
  }
  EXPECT_EQ(folded, 156);
  EXPECT_EQ(foldFullWidthForms("12" + sjis("３") + "\x82"), "123\x82") << "a lead byte at the end stays";
}

}  // namespace
}  // namespace tarv::keyfile
