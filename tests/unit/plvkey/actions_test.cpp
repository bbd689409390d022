#include "plvkey/actions.h"

#include <gtest/gtest.h>

#include "state/action_names.h"
#include "platform/encoding/text_encoding.h"

namespace tarv::plvkey {
namespace {

TEST(PlvkeyActions, LabelsAreTheToolsOwnWithoutTheirPadding) {
  // plvkey keeps its own UTF-8 copy of the labels; it must never drift from what the
  // tool's screens show.
  const state::ActionNames& tool = state::builtInActionNames();
  ASSERT_EQ(actions().size(), tool.size());
  for (const Action& action : actions()) {
    std::string label = encoding::shiftJisToUtf8(tool[static_cast<std::size_t>(action.row - 1)]);
    const std::string pad = "　";
    while (label.size() >= pad.size() && label.compare(label.size() - pad.size(), pad.size(), pad) == 0) {
      label.resize(label.size() - pad.size());
    }
    EXPECT_EQ(action.label, label) << "row " << action.row;
  }
}

struct ActionCase {
  std::string_view text;
  std::optional<int> row;
  const char* why;
};

TEST(PlvkeyActions, FindActionRow) {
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
  const std::pair<std::string_view, std::optional<int>> cases[] = {
      {"1p", 1}, {"1P", 1}, {"1", 1}, {"2p", 2}, {"2P", 2}, {"2", 2},
      {"3p", std::nullopt}, {"p1", std::nullopt}, {"", std::nullopt}, {"12", std::nullopt},
  };
  for (const auto& [text, player] : cases) EXPECT_EQ(findPlayer(text), player) << text;
}

}  // namespace
}  // namespace tarv::plvkey
