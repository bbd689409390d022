/*
 * Checks how the legend and the mark of a key are laid out as lines on a drawn key cap of limited
 * width. A table pairs a key code, an optional mark and a column count with the expected lines.
 * For each row keyOf looks the key up in the machine's keyboard table, keyCapLines lays it out,
 * and shown turns the result into plain strings that can be compared.
 */
#include "plvkey/picture/key_cap_text.h"

#include <gtest/gtest.h>

#include "machine/key_codes.h"

namespace tarv::plvkey::picture {
namespace {

machine::KeyboardKey keyOf(machine::KeyCode code) {
  for (const machine::KeyboardKey& key : machine::keyboardKeys()) {
    if (key.code == code) return key;
  }
  ADD_FAILURE() << "no key " << int(code);
  // ADD_FAILURE records the error but does not leave the function, so some key must still be
  // returned.
  return machine::keyboardKeys().front();
}

// Lines as text, with the ink of each marked segment in brackets: "UP [1T]".
std::vector<std::string> shown(const std::vector<CapLine>& lines) {
  std::vector<std::string> out;
  for (const CapLine& line : lines) {
    std::string text;
    // Brackets make the ink visible in a string comparison, so a mark drawn in the plain ink would
    // fail.
    for (const CapSegment& segment : line) text += segment.ink == Ink::kPlain ? segment.text : "[" + segment.text + "]";
    out.push_back(text);
  }
  return out;
}

TEST(PlvkeyKeyCapText, LegendThenMark) {
  const KeyMark one{"1T", Ink::kPlayer1};
  const KeyMark conflict{"!!", Ink::kConflict};
  const struct {
    machine::KeyCode code;
    const KeyMark* mark;
    int columns;
    std::vector<std::string> expected;
    const char* why;
  } cases[] = {
      {0x10, nullptr, 3, {"Q"}, "a free key shows its legend alone"},
      {0x10, &one, 3, {"Q", "[1T]"}, "the mark goes on the second line"},
      {0x10, &conflict, 3, {"Q", "[!!]"}, "so does the conflict mark"},
      {0x42, nullptr, 4, {"7"}, "a keypad key drops its KP"},
      {0x36, nullptr, 4, {"ROLL", "UP"}, "a long legend breaks at its blank"},
      {0x36, &one, 5, {"ROLL", "UP [1T]"}, "the mark follows the second line when there is room"},
      {0x36, &one, 4, {"ROLL", "[1T]"}, "and takes the second line when there is none"},
      {0x37, &one, 6, {"ROLL", "[1T]"}, "DOWN and a mark need 7 columns"},
      {0x37, &one, 7, {"ROLL", "DOWN [1T]"}, "which they have here"},
      {0x1C, &one, 7, {"RETURN", "[1T]"}, "a legend that fits stays on one line"},
      {0x1C, nullptr, 4, {"RETU"}, "a word that cannot fit is cut, never drawn over the border"},
      {0x72, &one, 4, {"カナ", "[1T]"}, "wide characters count two columns"},
      {0x72, nullptr, 3, {"カ"}, "and are cut whole"},
  };
  // Widths include the blank before a mark: UP and 1T need 2 + 1 + 2 = 5 columns. カナ takes 4, so
  // in 3 columns only カ remains and one column stays free.
  for (const auto& c : cases) {
    EXPECT_EQ(shown(keyCapLines(keyOf(c.code), c.mark, c.columns)), c.expected) << c.why;
  }
}

}  // namespace
}  // namespace tarv::plvkey::picture
