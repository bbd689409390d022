/*
 * Checks the two lookups that turn PC-98 text codes into UTF-8: a byte into a one-column glyph,
 * and a 16-bit left-half code into a double-width character with a flag for whether its width is
 * agreed. The byte table is walked over its full range for properties and then sampled for exact
 * text, while the pair lookup is sampled for characters and for codes that have none. The locale
 * guard must be alive while widths are measured, because wcwidth answers by the thread's character
 * type locale.
 */
#include <gtest/gtest.h>

#include <cwchar>
#include <locale.h>

#include <optional>
#include <string>

#include "encoding/east_asian_width.h"
#include "encoding/utf8.h"
#include "host/display/pc98_glyphs.h"
#include "host/display/wide_glyphs.h"
#include "support/vram_text.h"

namespace tarv::host::display {
namespace {

class Utf8Locale {
 public:
  // Only the character type category comes from C.UTF-8; the null base leaves the other categories
  // at the default C locale. uselocale switches this thread alone and returns the locale to put
  // back.
  Utf8Locale() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0))) {
    previous_ = uselocale(locale_);
  }
  // The old locale goes back in first: freeing a locale the thread still uses is undefined.
  ~Utf8Locale() {
    uselocale(previous_);
    freelocale(locale_);
  }

 private:
  locale_t locale_;
  locale_t previous_;
};

TEST(Pc98Glyphs, EveryCodeIsOnePrintableSingleWidthCharacter) {
  Utf8Locale utf8;
  for (int code = 0; code < 256; ++code) {
    const std::string_view glyph = pc98Glyph(static_cast<std::uint8_t>(code));
    const std::optional<char32_t> character = encoding::singleUtf8Character(glyph);
    SCOPED_TRACE("code 0x" + std::to_string(code) + " glyph \"" + std::string(glyph) + "\"");
    // Ends the test on failure, since the next line reads the optional.
    ASSERT_TRUE(character.has_value()) << "not exactly one character";
    const char32_t cp = *character;
    EXPECT_FALSE(cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) << "a control character";
    EXPECT_EQ(::wcwidth(static_cast<wchar_t>(cp)), 1);
    // Only the class Wide is refused, so a glyph of ambiguous width passes here.
    EXPECT_NE(encoding::eastAsianWidth(cp), encoding::EastAsianWidth::Wide);
  }
}

TEST(Pc98Glyphs, TextCodesShowAsTheirCharacters) {
  struct Case {
    std::uint8_t code;
    std::string_view glyph;
    const char* why;
  };
  const Case cases[] = {
      {0x41, "A", "ASCII shows as itself"},
      {0x7E, "~", "the last ASCII code"},
      {0x20, " ", "space"},
      {0x5C, "¥", "the PC-9801 draws the yen sign at the backslash's code"},
      {0xA1, "｡", "first half-width katakana code: the half-width full stop"},
      {0xB1, "ｱ", "half-width katakana a"},
      {0xDF, "ﾟ", "last half-width katakana code: the semi-voiced mark"},
      {0x00, " ", "code 0 draws nothing: the key string 0x00 0x48 shows a blank and H"},
      {0x1C, "→", "the cursor-right code looks like its arrow"},
      {0x1F, "↓", "the cursor-down code looks like its arrow"},
  };
  for (const Case& c : cases) EXPECT_EQ(pc98Glyph(c.code), c.glyph) << c.why;
}

TEST(WideGlyphs, PairsShowTheirCharacter) {
  struct Case {
    std::string_view character;
    bool alwaysWide;
    const char* why;
  };
  const Case cases[] = {
      {"あ", true, "hiragana"},
      {"漢", true, "a JIS level 1 kanji"},
      {"Ｂ", true, "a full-width letter of the action labels"},
      {"　", true, "the ideographic space that pads the labels"},
      {"・", true, "the katakana middle dot"},
      {"Α", false, "Greek is East Asian ambiguous: some terminals draw it narrow"},
      {"─", false, "box drawing is ambiguous too"},
      {"①", false, "NEC row 13 circled digit, ambiguous"},
      {"髙", true, "an IBM extension kanji (lead byte 0xFB), beyond JIS row 0x7E"},
  };
  for (const Case& c : cases) {
    const WideGlyph glyph = wideGlyph(testing::leftCodeOf(c.character));
    EXPECT_EQ(glyph.utf8, c.character) << c.why;
    EXPECT_EQ(glyph.alwaysWide, c.alwaysWide) << c.why;
  }
}

TEST(WideGlyphs, CodesWithoutACharacterShowThePlaceholder) {
  struct Case {
    std::uint16_t leftCode;
    const char* why;
  };
  // The low byte is the JIS row less 0x20 and the high byte the trail byte: 0x2109 is row 0x29
  // with trail 0x21, and 0x215F is row 0x7F, the first past JIS.
  const Case cases[] = {
      {0x2109, "JIS row 0x29 is empty in CP932"},
      {0x215F, "user-defined row (Shift-JIS 0xF040): private use, no reliable look"},
      {0x0001, "trail byte 0: no JIS code"},
      {0x7F01, "trail byte 0x7F is outside JIS"},
      {0x2100, "row byte 0: lead byte outside Shift-JIS"},
  };
  for (const Case& c : cases) {
    const WideGlyph glyph = wideGlyph(c.leftCode);
    EXPECT_EQ(glyph.utf8, kMissingWideGlyph) << c.why;
    EXPECT_TRUE(glyph.alwaysWide) << c.why;
  }
}

}  // namespace
}  // namespace tarv::host::display
