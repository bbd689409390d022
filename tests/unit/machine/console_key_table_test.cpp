/*
 * Checks the lookup that turns a key code and the SHIFT state into the two bytes a special key
 * stores, and the table of rows behind it. The lookup cases cover both kinds of key, those with a
 * SHIFT row and those without, and keys that must give no bytes. The table test goes by row index,
 * so it pins the order of the rows as well as their content: moving a row breaks it even where
 * lookups still work.
 */
#include "machine/console_key_table.h"

#include <gtest/gtest.h>

#include <set>

namespace tarv::machine {
namespace {

struct LookupCase {
  KeyCode code;
  bool shift;
  std::optional<ConsoleKeyBytes> expected;
  const char* why;
};

TEST(ConsoleSpecialKeys, LookupByKeyAndShift) {
  const LookupCase cases[] = {
      {0x62, false, ConsoleKeyBytes{0x80, 0x20}, "F1 opens the function-key range"},
      {0x6B, false, ConsoleKeyBytes{0x80, 0x29}, "F10 closes it"},
      {0x62, true, ConsoleKeyBytes{0x80, 0x2A}, "SHIFT+F1 has its own row"},
      {0x6B, true, ConsoleKeyBytes{0x80, 0x33}, "SHIFT+F10 is the last function-key row"},
      {key::kRollUp, false, ConsoleKeyBytes{0xFF, 0x18}, "ROLL UP"},
      {key::kRollUp, true, ConsoleKeyBytes{0xFF, 0x18}, "no SHIFT row: SHIFT+ROLL UP stores ROLL UP's bytes"},
      {key::kDel, false, ConsoleKeyBytes{0xFF, 0x7F}, "DEL's second byte is 0x7F, not a control byte"},
      {key::kUp, true, ConsoleKeyBytes{0xFF, 0x1E}, "SHIFT+up is up"},
      {key::kRight, false, ConsoleKeyBytes{0xFF, 0x1C}, "right comes before down in the bytes, not in the codes"},
      {key::kHomeClr, true, ConsoleKeyBytes{0xFF, 0x0B}, "SHIFT+HOME/CLR has a row of its own with the same bytes"},
      {key::kHelp, false, ConsoleKeyBytes{0xFF, 0x01}, "HELP stores 0x01, which pollKey reads as 0x0E"},
      {key::kA, false, std::nullopt, "a letter is not a special key"},
      {key::kStop, false, std::nullopt, "STOP stores nothing"},
      {0x52, false, std::nullopt, "vf1 is not in the console's table"},
  };
  for (const LookupCase& c : cases) {
    EXPECT_EQ(consoleSpecialKeyBytes(c.code, c.shift), c.expected) << c.why;
  }
}

// Function keys take rows 0 to 19 and editing keys rows 20 to 30. The size is asserted first
// because the checks below index up to row 30.
TEST(ConsoleSpecialKeys, TableHasTheConsolesThirtyOneRowsInOrder) {
  const auto table = consoleSpecialKeys();
  ASSERT_EQ(table.size(), 31u) << "20 function-key rows and 11 editing-key rows";
  // The second bytes of the function keys run 0x20..0x33 without a gap, and no two editing
  // keys share bytes except HOME/CLR and SHIFT+HOME/CLR.
  for (std::size_t i = 0; i < 20; ++i) {
    // Row 9 is F10 with 0x29, row 10 is SHIFT+F1 with 0x2A, and row 19 is SHIFT+F10 with 0x33.
    EXPECT_EQ(table[i].bytes, (ConsoleKeyBytes{0x80, static_cast<std::uint8_t>(0x20 + i)})) << table[i].label;
  }
  std::set<ConsoleKeyBytes> editing;
  // Stops before row 30, whose bytes repeat row 28's and would fail the insert.
  for (std::size_t i = 20; i < 30; ++i) EXPECT_TRUE(editing.insert(table[i].bytes).second) << table[i].label;
  EXPECT_EQ(table[30].bytes, table[28].bytes) << "SHIFT+HOME/CLR repeats HOME/CLR";
}

}  // namespace
}  // namespace tarv::machine
