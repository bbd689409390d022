// MAME's input sequences, read with MAME's token rules.

#include "keymap/config/mame_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace tarv::keymap::config {
namespace {

// "A B | C": the alternatives; "default" or "none" for those.
std::string shown(const MameSequence& s) {
  if (s.isDefault) return "default";
  if (s.none) return "none";
  std::string out;
  for (const auto& group : s.alternatives) {
    if (!out.empty()) out += " | ";
    std::string g;
    for (const std::string& token : group) g += (g.empty() ? "" : " ") + token;
    out += g;
  }
  return out;
}

TEST(MameSequence, TokensAreReadWithMamesRules) {
  struct Row {
    const char* text;
    const char* read;
    std::size_t problems;
    const char* why;
  };
  const Row rows[] = {
      {"KEYCODE_LALT OR KEYCODE_RALT", "KEYCODE_LALT | KEYCODE_RALT", 0, "two alternatives"},
      {"keycode_lalt", "KEYCODE_LALT", 0, "upper-cased"},
      {"KEYCODE_LSHIFT KEYCODE_2", "KEYCODE_LSHIFT KEYCODE_2", 0, "both held"},
      {"  KEYCODE_A\n\tOR  KEYCODE_B ", "KEYCODE_A | KEYCODE_B", 0, "any white space parts"},
      {"NOT KEYCODE_R", "NOT KEYCODE_R", 0, "R not held"},
      {"NOT NOT KEYCODE_R KEYCODE_S NOT", "NOT KEYCODE_R KEYCODE_S", 0, "a NOT negates the next code only"},
      {"NONE", "none", 0, "exactly NONE: no key"},
      {"none", "", 1, "another case is a token MAME drops: no key either"},
      {"KEYCODE_BOGUS", "", 1, "an unknown token alone: no key, not the default"},
      {"KEYCODE_F12 OR KEYCODE_BOGUS", "KEYCODE_F12", 1, "dropped with the OR before it"},
      {"KEYCODE_A OR KEYCODE_BOGUS KEYCODE_B", "KEYCODE_A KEYCODE_B", 1, "the OR goes too: A and B both held"},
      {"KEYCODE_A OR OR KEYCODE_B", "KEYCODE_A | KEYCODE_B", 0, "an empty alternative is none"},
      {"DEFAULT", "default", 0, "the field's default"},
      {"DEFAULT OR KEYCODE_PAUSE", "default", 0, "DEFAULT first: the rest counts for nothing"},
      {"KEYCODE_PAUSE OR DEFAULT", "KEYCODE_PAUSE | DEFAULT", 0, "DEFAULT later: a code no key presses"},
      {"KEYCODE_BOGUS DEFAULT", "default", 1, "first once the bad token is gone"},
      {"KEYCODE_1_E", "KEYCODE_E", 0, "keyboard 1 written with its number"},
      {"KEYCODE_U_SWITCH", "KEYCODE_U", 0, "a key's own item class"},
      {"KEYCODE_A_ABSOLUTE", "KEYCODE_A_ABSOLUTE", 0, "another class: kept, no plain key"},
      {"KEYCODE_7PAD OR KEYCODE_COMMAPAD", "KEYCODE_7PAD | KEYCODE_COMMAPAD", 0, "keypad tokens"},
      {"KEYCODE_7_PAD", "", 1, "the C name is no token"},
      {"KEYCODE_2_A", "default", 1, "a second keyboard's key: nothing MAME can press, so it keeps the field's"},
      {"JOYCODE_1_BUTTON1", "default", 1, "a joystick MAME is taken not to have"},
      {"JOYCODE_1_BUTTON1 OR KEYCODE_A", "JOYCODE_1_BUTTON1 | KEYCODE_A", 0, "kept beside a key"},
      {"KEYCODE_8,KEYCODE_9", "default", 1, "no comma lists: keyboard 8's key 9"},
      {"OR", "default", 1, "operators alone"},
      {"NOT", "", 0, "NOT alone is kept, and never pressed"},
      {"KEYCODE", "", 1, "a class alone"},
      {"MOUSECODE_1_BUTTON1_X_Y_Z", "", 1, "pieces MAME does not take"},
  };
  for (const Row& row : rows) {
    ConfigProblems problems;
    EXPECT_EQ(shown(parseMameSequence(row.text, problems, 7)), row.read) << row.text << ": " << row.why;
    EXPECT_EQ(problems.size(), row.problems) << row.text << ": " << row.why;
    for (const ConfigProblem& p : problems) EXPECT_EQ(p.line, 7u);
  }
}

TEST(MameSequence, ASequenceKeepsSixteenCodesAndOperators) {
  std::string text = "KEYCODE_A";
  for (const char* key : {"B", "C", "D", "E", "F", "G", "H", "I"}) text += std::string(" OR KEYCODE_") + key;
  ConfigProblems problems;
  EXPECT_EQ(shown(parseMameSequence(text, problems, 1)),
            "KEYCODE_A | KEYCODE_B | KEYCODE_C | KEYCODE_D | KEYCODE_E | KEYCODE_F | KEYCODE_G | KEYCODE_H")
      << "the 16th is the OR before I; I is dropped";
  EXPECT_EQ(problems.size(), 1u);

  problems.clear();
  // Once it is full, an OR that does not fit is still counted, and a bad token after it
  // takes the last code with it, as in MAME.
  std::string full = "KEYCODE_A";
  for (int i = 0; i < 15; ++i) full += " KEYCODE_B";
  EXPECT_EQ(shown(parseMameSequence(full + " OR KEYCODE_BOGUS", problems, 1)),
            "KEYCODE_A" + [] {
              std::string s;
              for (int i = 0; i < 14; ++i) s += " KEYCODE_B";
              return s;
            }());
}

}  // namespace
}  // namespace tarv::keymap::config
