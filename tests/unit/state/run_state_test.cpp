// The built-in action labels and what follows from the cursor's player column.

#include <gtest/gtest.h>

#include "state/action_names.h"
#include "state/run_state.h"

namespace tarv::state {
namespace {

TEST(ActionNames, AreTheEightLabelsInShiftJisEightBytesEach) {
  const char* const expected[kActionCount] = {
      "\x83\x5E\x83\x43\x83\x80\x81\x40",  // タイム and one U+3000
      "\x83\x8C\x81\x5B\x83\x55\x81\x5B",  // レーザー: the long vowel mark is 0x815B, full-width
      "\x82\x61\x82\x6E\x82\x6C\x81\x40",  // ＢＯＭ: full-width letters, not ASCII
      "\x89\xBA\x81\x40\x81\x40\x81\x40",  // 下 and three U+3000
      "\x8F\xE3\x81\x40\x81\x40\x81\x40",  // 上
      "\x89\x45\x81\x40\x81\x40\x81\x40",  // 右
      "\x8D\xB6\x81\x40\x81\x40\x81\x40",  // 左
      "\x89\xF1\x93\x5D\x81\x40\x81\x40",  // 回転 and two U+3000
  };
  const ActionNames& names = builtInActionNames();
  for (int row = 1; row <= kActionCount; ++row) {
    EXPECT_EQ(labelOf(names, row), std::string(expected[row - 1], 8)) << "row " << row;
  }
}

TEST(Cursor, TheScreenColumnAndThePlayerMarkFollowThePlayerColumn) {
  struct Case {
    int playerColumn;
    int screenColumn;
    const char* mark;
  };
  const Case cases[] = {{1, 20, "\x82\x50"}, {2, 40, "\x82\x51"}};
  for (const Case& c : cases) {
    const Cursor cursor{c.playerColumn, 4};
    EXPECT_EQ(screenColumnOf(cursor), c.screenColumn) << c.playerColumn;
    EXPECT_EQ(playerMarkOf(cursor), c.mark) << "full-width digit for player " << c.playerColumn;
  }
}

}  // namespace
}  // namespace tarv::state
