// The built-in host layouts against the X servers' own: every place the layout names gives
// the keysyms a real server gives it (keycode = place + 8), and where a character is typed.

#include "keymap/host_layout.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdio>
#include <string>

#include "keymap/keysyms.h"
#include "keymap/places.h"
#include "support/recorded_keyboard_mapping.h"

namespace tarv::keymap {
namespace {

std::string hex(Keysym s) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", static_cast<unsigned>(s));
  return text;
}

void expectLayoutAsRecorded(const HostLayout& layout, const std::string& recording) {
  const testing::RecordedMapping m = testing::recordedKeyboardMapping(recording);
  int compared = 0;
  for (const Place place : layout.places()) {
    const std::size_t keycode = place + 8;
    if (keycode > 255) continue;  // beyond X's keycodes: F21 and above
    const std::size_t row = keycode - static_cast<std::size_t>(m.minKeycode);
    const HostKey key = layout.keyAt(place);
    EXPECT_EQ(hex(key.symbol) + " " + hex(key.shiftedSymbol), hex(static_cast<Keysym>(m.keysyms[2 * row])) + " " +
                                                                   hex(static_cast<Keysym>(m.keysyms[2 * row + 1])))
        << layout.name() << ": " << placeName(place);
    ++compared;
  }
  EXPECT_GT(compared, 100) << "a whole keyboard";
}

TEST(HostLayout, TheUsLayoutIsXvfbsDefaultKeyboard) { expectLayoutAsRecorded(usLayout(), "us"); }

TEST(HostLayout, TheJpLayoutIsAJp106KeyboardOnXsJpLayout) { expectLayoutAsRecorded(jpLayout(), "jp"); }

TEST(HostLayout, ACharacterIsTypedOnTheMainKeysFirst) {
  struct Row {
    const HostLayout& layout;
    char32_t c;
    Place place;
    bool shifted;
    const char* why;
  };
  const Row rows[] = {
      {usLayout(), 'a', KEY_A, false, "a letter"},
      {usLayout(), 'A', KEY_A, true, "its capital, with Shift"},
      {usLayout(), '*', KEY_8, true, "Shift+8, not the keypad's *"},
      {usLayout(), '<', KEY_COMMA, true, "Shift+, before the key left of Z, which US keyboards lack"},
      {usLayout(), '1', KEY_1, false, "the main row's 1, not the keypad's"},
      {usLayout(), '\\', KEY_BACKSLASH, false, "backslash"},
      {jpLayout(), '\\', KEY_YEN, false, "the ¥ key, not the ro key, which types a backslash too"},
      {jpLayout(), '_', KEY_RO, true, "Shift+ro"},
      {jpLayout(), '@', KEY_LEFTBRACE, false, "the @ key"},
      {jpLayout(), '"', KEY_2, true, "Shift+2"},
  };
  for (const Row& row : rows) {
    const std::optional<TypedOn> typed = row.layout.keyTyping(row.c);
    ASSERT_TRUE(typed.has_value()) << row.why;
    EXPECT_EQ(placeName(typed->key.place), placeName(row.place)) << row.layout.name() << ": " << row.why;
    EXPECT_EQ(typed->shifted, row.shifted) << row.layout.name() << ": " << row.why;
  }
  EXPECT_FALSE(usLayout().keyTyping(U'あ').has_value()) << "no key of the layout types it";
}

// Latin-1 is looked up in a table the layout makes; other symbols are searched for, in the
// same order.
TEST(HostLayout, SymbolsBeyondLatin1AreTypedWhereTheLayoutPutsThem) {
  const auto sym = [](char32_t c) { return keysym::ofCharacter(c).value(); };
  const LayoutKey keys[] = {
      {KEY_KP1, sym(U'ぬ'), sym(U'ぬ')},
      {KEY_Q, sym(U'た'), sym(U'ぬ')},
      {KEY_W, sym(U'て'), sym(U'‾')},
      {KEY_E, sym(U'ぬ'), 'E'},
      {KEY_102ND, sym(U'ろ'), 'e'},
      {KEY_R, 'r', 'e'},
  };
  const HostLayout layout("test", keys);
  struct Row {
    char32_t c;
    Place place;
    bool shifted;
    const char* why;
  };
  const Row rows[] = {
      {U'た', KEY_Q, false, "unshifted"},
      {U'ぬ', KEY_E, false, "unshifted on a later key before shifted on an earlier one, and not the keypad's"},
      {U'‾', KEY_W, true, "shifted"},
      {U'ろ', KEY_102ND, false, "on the key left of Z, no other key typing it"},
      {U'e', KEY_R, true, "shifted on a main key before unshifted left of Z"},
  };
  for (const Row& row : rows) {
    const std::optional<TypedOn> typed = layout.keyTyping(row.c);
    ASSERT_TRUE(typed.has_value()) << row.why;
    EXPECT_EQ(placeName(typed->key.place), placeName(row.place)) << row.why;
    EXPECT_EQ(typed->shifted, row.shifted) << row.why;
  }
  EXPECT_FALSE(layout.keyTyping(U'ち').has_value());
}

}  // namespace
}  // namespace tarv::keymap
