/*
 * Checks bindingForKeys, which turns a list of key names into a variant holding either a
 * KeyBinding or a KeyChoiceError. Accepted lists go through a table and are compared by group and
 * mask; refused lists are compared by their message text. Both tests assert which alternative is
 * held before they read it, because std::get on the other one throws.
 */
#include "plvkey/commands/key_choice.h"

#include <gtest/gtest.h>

namespace tarv::plvkey::commands {
namespace {

struct ChoiceCase {
  std::vector<std::string> names;
  float group;
  float mask;
  const char* why;
};

TEST(PlvkeyKeyChoice, KeysBecomeOneBinding) {
  // A mask has one bit per key, joined by OR: UP is 4 and DOWN 32, which gives 36. That is why
  // {"q", "Q"} stays at 1 and does not add up to 2.
  const ChoiceCase cases[] = {
      {{"Z"}, 5, 2, "one key"},
      {{"up", "DOWN"}, 7, 36, "two keys of one group: their bits together"},
      {{"SHIFT", "CTRL"}, 14, 17, "the shift keys share group 14"},
      {{"q", "Q"}, 2, 1, "the same key twice is that key"},
      {{"ESC"}, 0, 1, "group 0 is allowed"},
      {{"KP 7"}, 8, 4, "a name with a blank as one argument"},
      {{"f·10"}, 13, 8, "a legend with the middle dot"},
  };
  for (const ChoiceCase& c : cases) {
    const auto chosen = bindingForKeys(c.names);
    ASSERT_TRUE(std::holds_alternative<keyfile::KeyBinding>(chosen)) << c.why;
    EXPECT_EQ(std::get<keyfile::KeyBinding>(chosen).group, c.group) << c.why;
    EXPECT_EQ(std::get<keyfile::KeyBinding>(chosen).mask, c.mask) << c.why;
  }
}

TEST(PlvkeyKeyChoice, RefusalsNameWhatIsAllowed) {
  // Z alone is accepted, so the refusal has to come from the second name.
  const auto unknown = bindingForKeys({"Z", "F11"});
  ASSERT_TRUE(std::holds_alternative<KeyChoiceError>(unknown));
  const std::string& message = std::get<KeyChoiceError>(unknown).message;
  EXPECT_NE(message.find("unknown key 'F11'"), std::string::npos) << message;
  EXPECT_NE(message.find("plvkey keys"), std::string::npos) << "points to the list of names: " << message;

  const auto mixed = bindingForKeys({"A", "UP"});
  ASSERT_TRUE(std::holds_alternative<KeyChoiceError>(mixed));
  EXPECT_EQ(std::get<KeyChoiceError>(mixed).message,
            "the keys A (group 3) and ↑ (group 7) are in different key groups; one binding holds keys of one "
            "group only ('plvkey keys' shows each key's group)");
}

}  // namespace
}  // namespace tarv::plvkey::commands
