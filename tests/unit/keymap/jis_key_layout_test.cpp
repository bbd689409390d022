// The JIS layout's look-ups, checked against each other: a character's key types that
// character, and a key's character is found on that key, so that no entry of one table
// can go wrong without the other showing it.

#include "keymap/jis_key_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace tarv::keymap {
namespace {

using machine::KeyCode;

std::string shown(char32_t c) {
  if (c >= 0x20 && c < 0x7F) return std::string("'") + static_cast<char>(c) + "'";
  return "U+" + std::to_string(static_cast<unsigned>(c));
}

TEST(JisKeyLayoutTest, EveryPrintableCharacterHasAKeyThatTypesIt) {
  for (char32_t c = 0x20; c < 0x7F; ++c) {
    const std::optional<JisKey> key = jisKeyFor(c);
    ASSERT_TRUE(key) << shown(c) << " is on the JIS keyboard";
    EXPECT_EQ(jisCharacterOf(key->keyCode, key->shifted), c) << shown(c);
  }
}

TEST(JisKeyLayoutTest, WhatAKeyTypesLeadsBackToAKeyThatTypesTheSame) {
  for (int code = 0; code < 0x80; ++code) {
    for (const bool shift : {false, true}) {
      const std::optional<std::uint8_t> typed = jisCharacterOf(static_cast<KeyCode>(code), shift);
      if (!typed) continue;
      const std::optional<JisKey> key = jisKeyFor(*typed);
      ASSERT_TRUE(key) << "key " << code << " types " << shown(*typed);
      EXPECT_EQ(jisCharacterOf(key->keyCode, key->shifted), typed) << "key " << code;
      // Only the keypad's and the 0 key's characters are also typed elsewhere, or both ways.
      if (code < 0x40 && *typed != '0' && *typed != ' ') {
        EXPECT_EQ(key->keyCode, code) << shown(*typed);
        EXPECT_EQ(key->shifted, shift) << shown(*typed);
      }
    }
  }
}

TEST(JisKeyLayoutTest, AKeyNamedByItsUnshiftedCharacterIsTheKeyThatTypesIt) {
  for (int code = 0; code < 0x40; ++code) {
    const std::optional<std::uint8_t> plain = jisCharacterOf(static_cast<KeyCode>(code), false);
    if (!plain) continue;
    EXPECT_EQ(unshiftedKeyFor(*plain), code) << shown(*plain);
  }
  struct Case {
    char32_t named;
    std::optional<KeyCode> key;
    const char* why;
  };
  const Case cases[] = {
      {'Q', 0x10, "a capital names its letter's key"},
      {U'\u00A5', 0x0D, "¥ names the ¥ key"},
      {'\\', 0x0D, "so does the backslash it types"},
      {'=', 0x0C, "a US layout's = stands where JIS has ^"},
      {'\'', 0x27, "a US layout's ' stands where JIS has :"},
      {'`', 0x1A, "a US layout's ` stands where JIS has @"},
      {'!', std::nullopt, "no key types ! unshifted"},
      {'_', std::nullopt, "the ro key types _ only with SHIFT"},
      {U'\u3042', std::nullopt, "kana have no key of the JIS layout"},
      {0x80 + 'a', std::nullopt, "past ASCII, a table's row is no answer"},
  };
  for (const Case& c : cases) EXPECT_EQ(unshiftedKeyFor(c.named), c.key) << c.why;
}

TEST(JisKeyLayoutTest, KeypadKeysTypeTheirCharacterWithShiftOrWithout) {
  const std::u32string keypad = U"0123456789-/*+=,.";
  for (const char32_t c : keypad) {
    const std::optional<KeyCode> key = keypadKeyFor(c);
    ASSERT_TRUE(key) << shown(c);
    EXPECT_GE(*key, 0x40) << shown(c) << " is a keypad key";
    EXPECT_EQ(jisCharacterOf(*key, false), c) << shown(c);
    EXPECT_EQ(jisCharacterOf(*key, true), c) << shown(c);
  }
  EXPECT_FALSE(keypadKeyFor('a'));
  EXPECT_FALSE(keypadKeyFor(0x80 + '1'));
}

TEST(JisKeyLayoutTest, NothingOutsideTheLayoutHasAKeyOrACharacter) {
  for (const char32_t c : {char32_t{0}, char32_t{0x0D}, char32_t{0x1B}, char32_t{0x7F}, char32_t{0x80 + 'A'},
                           char32_t{0xFF}, char32_t{0x3042}, char32_t{0x10FFFF}}) {
    EXPECT_FALSE(jisKeyFor(c)) << shown(c);
  }
  EXPECT_FALSE(jisCharacterOf(0x33, false)) << "the ro key types nothing unshifted";
  EXPECT_FALSE(jisCharacterOf(0x1C, false)) << "RETURN is no character key";
  EXPECT_FALSE(jisCharacterOf(0x80 + 0x1D, false)) << "past the key codes, a table's row is no answer";
}

}  // namespace
}  // namespace tarv::keymap
