/*
 * Checks how words typed by the user become numbers: an action's name, label or row number gives a
 * row from 1 to 8, and a player's name gives 1 or 2. Text that is not recognised gives an empty
 * optional.
 */
#include "plvkey/actions.h"

#include <gtest/gtest.h>

namespace tarv::plvkey {
namespace {

struct ActionCase {
  std::string_view text;
  std::optional<int> row;
  const char* why;
};

TEST(PlvkeyActions, FindActionRow) {
  // The full-width label ＢＯＭ is found while the ASCII "bom" is not, so the two forms must not be
  // treated as equal.
  const ActionCase cases[] = {
      {"1", 1, "row numbers start at 1"},
      {"8", 8, "and end at 8"},
      {"0", std::nullopt, "there is no row 0"},
      {"9", std::nullopt, "nor a row 9"},
      {"10", std::nullopt, "two digits are no row"},
      {"bomb", 3, "the English name"},
      {"BOMB", 3, "in any case"},
      {"rotate", 8, "the last action"},
      {"ＢＯＭ", 3, "the tool's label"},
      {"回転", 8, "a kanji label"},
      {"bom", std::nullopt, "a prefix is not a name"},
      {"", std::nullopt, "nothing is no action"},
  };
  for (const ActionCase& c : cases) EXPECT_EQ(findActionRow(c.text), c.row) << c.text << ": " << c.why;
}

TEST(PlvkeyActions, FindPlayer) {
  // The whole text must match: "12" starts with a valid player but names none.
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"1p", 1}, {"1P", 1}, {"1", 1}, {"2p", 2}, {"2P", 2}, {"2", 2},
      {"3p", std::nullopt}, {"p1", std::nullopt}, {"", std::nullopt}, {"12", std::nullopt},
  };
  for (const auto& [text, player] : cases) EXPECT_EQ(findPlayer(text), player) << text;
}

}  // namespace
}  // namespace tarv::plvkey
