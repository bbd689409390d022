// The selection screen on the headless machine: its layout cell by cell, where the highlight
// stands, which cells a move writes, the wraps, and the three outcomes.

#include "screens/selection_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/screen_test_kit.h"

namespace tarv::screens {
namespace {

using namespace tarv::testing::kit;
using tarv::testing::rowText;

struct SelectionRig : Rig {
  state::RunState state;

  SelectionRig() {
    startPlatform();
    state.actionNames = state::builtInActionNames();
  }

  // Runs the screen until it returns an outcome or waits with nothing scripted left.
  std::optional<SelectionOutcome> run() {
    std::optional<SelectionOutcome> outcome;
    const RunEnd end = runUntilEnd([&] { outcome = runSelectionScreen(state); });
    EXPECT_FALSE(end.programEnded);
    return outcome;
  }
};

const char* const kLabels[8] = {"タイム　", "レーザー", "ＢＯＭ　", "下　　　",
                                "上　　　", "右　　　", "左　　　", "回転　　"};

TEST(SelectionScreen, DrawsTheTwoColumnsTheMenuAndHighlightsOnePRowOne) {
  SelectionRig rig;
  // Both fields differ from the expected 1 and 1, so the cursor checks at the end prove that each
  // of them was reset.
  rig.state.cursor = {2, 7};  // a cursor left over from an earlier screen
  EXPECT_FALSE(rig.run().has_value());
  const machine::TextVram& vram = rig.vram();

  std::string expected;
  for (int row = 1; row <= 25; ++row) {
    std::string line;
    // Nineteen spaces put １Ｐ at column 20. It fills columns 20 to 23, and sixteen more spaces fill
    // 24 to 39, so ２Ｐ starts at column 40.
    if (row == 4) line = std::string(19, ' ') + "１Ｐ" + std::string(16, ' ') + "２Ｐ";
    if (row >= 6 && row <= 13) {
      const std::string label = kLabels[row - 6];
      // Each label is eight columns wide; its full-width spaces are drawn, so the 2P
      // cell starts twelve columns after the end of the 1P cell.
      line = std::string(19, ' ') + label + std::string(12, ' ') + label;
    }
    if (row == 25) line = "1.save 2.終了";
    expected += line + "\n";
  }
  EXPECT_EQ(tarv::testing::screenText(vram), expected);

  // The cell words themselves, where the encoding matters.
  EXPECT_EQ(codesAt(vram, 4, 20, 4), expectedCodes("１Ｐ"));
  EXPECT_EQ(vram.code(4, 20), 0x3103) << "１ is JIS 0x2331: j1-0x20 low, j2 high";
  // 0x3103 with 0x80 added to its low byte gives 0x3183. A full-width character therefore takes
  // two neighbouring cells that differ in that one bit.
  EXPECT_EQ(vram.code(4, 21), 0x3183) << "the right half has bit 7 of the low byte set";
  EXPECT_EQ(codesAt(vram, 4, 40, 4), expectedCodes("２Ｐ"));
  EXPECT_EQ(codesAt(vram, 25, 1, 13), expectedCodes("1.save 2.終了"));
  for (int row = 1; row <= 8; ++row) {
    EXPECT_EQ(codesAt(vram, row + 5, 20, 8), expectedCodes(kLabels[row - 1])) << "1P row " << row;
    EXPECT_EQ(codesAt(vram, row + 5, 40, 8), expectedCodes(kLabels[row - 1])) << "2P row " << row;
    EXPECT_EQ(vram.code(row + 5, 28), 0x0020) << "nothing follows a cell";
  }
  // The three characters of タイム take columns 20 to 25, so the space stands at 26. U+3000 is JIS
  // 0x2121: 0x21 minus 0x20 gives the low byte 0x01, and 0x21 is the high byte.
  EXPECT_EQ(vram.code(6, 26), 0x2101) << "the label's U+3000 is drawn as a full-width cell";

  for (int row = 1; row <= 25; ++row) {
    // Menu row 1 is screen row 6, hence the offset of 5 used throughout these tests. A row of dots
    // means that no cell in it has a special attribute.
    const std::string expectedAttributes = row == 6 ? highlightedRow(20, 8) : std::string(80, '.');
    EXPECT_EQ(attributeRow(vram, row), expectedAttributes) << "row " << row;
  }
  EXPECT_EQ(rig.state.cursor.playerColumn, 1);
  EXPECT_EQ(rig.state.cursor.row, 1);
  EXPECT_FALSE(rig.state.redrawFlag) << "the first pass has drawn the highlight";
  EXPECT_EQ(platform::console::consoleState().color, 7) << "the colour in force between passes";
  EXPECT_EQ(platform::console::consoleState().windowBottom, 25) << "the window takes in row 25";
}

// The from fields say where the keys in before leave the highlight. They take part in the check,
// because the cell that is left must be rewritten as well as the one that is entered.
struct MoveCase {
  std::vector<Key> before;  // keys that bring the highlight to its starting cell
  Key key;                  // the key whose pass is watched
  int fromPlayer, fromRow, toPlayer, toRow;
  const char* why;
};

TEST(SelectionScreen, AMoveRewritesOnlyTheOldAndTheNewCell) {
  const MoveCase cases[] = {
      {{}, kDownKey, 1, 1, 1, 2, "down moves one row"},
      {{kDownKey, kDownKey}, kUpKey, 1, 3, 1, 2, "up moves one row"},
      {{}, kUpKey, 1, 1, 1, 8, "up on row 1 wraps to row 8 of the same column"},
      {{kUpKey}, kDownKey, 1, 8, 1, 1, "down on row 8 wraps to row 1"},
      {{}, kRightKey, 1, 1, 2, 1, "right goes to the 2P column on the same row"},
      {{kDownKey, kRightKey}, kRightKey, 2, 2, 1, 2, "right from 2P wraps to 1P"},
      {{}, kLeftKey, 1, 1, 2, 1, "left from 1P wraps to 2P"},
      {{kRightKey, kUpKey}, kLeftKey, 2, 8, 1, 8, "left from 2P goes back to 1P"},
      {{kRightKey, kUpKey}, kDownKey, 2, 8, 2, 1, "the row wraps in the 2P column too"},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.why);
    SelectionRig rig;
    rig.host.script({});  // the screen is drawn and settles
    for (const Key& k : c.before) rig.host.script(tap(k));
    rig.host.script(tap(c.key));
    // Batches count from one: the empty one, one per key in before, then the watched key. With two
    // keys before it, the watched key is batch 4. A smaller number would let the writes of the
    // preparatory moves into the result.
    rig.markCellsAfterBatch(static_cast<int>(c.before.size()) + 2);
    EXPECT_FALSE(rig.run().has_value());

    std::vector<Cell> expected = selectionCell(c.fromPlayer, c.fromRow);
    const std::vector<Cell> to = selectionCell(c.toPlayer, c.toRow);
    expected.insert(expected.end(), to.begin(), to.end());
    // Old cell first is not always screen order: down on row 8 leaves screen row 13 and enters row
    // 6. Sorting by row, then column, makes the comparison about which cells were written, not
    // about which was drawn first.
    std::sort(expected.begin(), expected.end(), [](const Cell& a, const Cell& b) {
      return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    EXPECT_EQ(writtenCells(rig.vram()), expected);
    EXPECT_EQ(rig.state.cursor.playerColumn, c.toPlayer);
    EXPECT_EQ(rig.state.cursor.row, c.toRow);
    for (int row = 1; row <= 25; ++row) {
      const std::string expectedAttributes = row == c.toRow + 5
                                                 ? highlightedRow(state::screenColumnOf(c.toPlayer), 8)
                                                 : std::string(80, '.');
      EXPECT_EQ(attributeRow(rig.vram(), row), expectedAttributes)
          << "row " << row << ": only the new cell is in colour 15";
    }
    EXPECT_EQ(platform::console::consoleState().color, 7);
  }
}

TEST(SelectionScreen, KeysThatMatchNoTestMoveAndRedrawNothing) {
  struct Case {
    Batch batch;
    const char* why;
  };
  const Case cases[] = {
      {{}, "no key at all: an idle pass writes nothing"},
      {tap(kAKey), "a letter"},
      {tap(kSpaceKey), "the space bar"},
      {tap(kHomeKey), "another special-key string (0x00 71)"},
      {tap(kF3Key), "a function key the screen does not use"},
      {tap(kHiraganaA), "a Shift-JIS character, a two-byte string"},
      {tap(kEscKey), "ESC, one control byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SelectionRig rig;
    rig.host.script({});
    rig.host.script(c.batch);
    // The empty batch gives the key under test a pass of its own before the down key arrives in
    // batch 4.
    rig.host.script({});
    rig.host.script(tap(kDownKey));
    rig.markCellsAfterBatch(2);
    // Stop watching when the down key arrives: it shows that the key under test was taken
    // (consumed), since down is the very next key string.
    std::vector<Cell> writtenBeforeDown;
    // The hook already in place is kept and called first from the new one. Assigning a new
    // function alone would drop whatever it does at each pump.
    auto marker = rig.host.onPump;
    rig.host.onPump = [&, marker, seen = false](platform::run::Host::PumpPoint where) mutable {
      marker(where);
      // The fourth wait is the one that brings the down key, and the screen has not acted on it
      // yet. The copy is taken once, so the writes that down causes later cannot get into it.
      if (!seen && rig.host.waits >= 4) {
        writtenBeforeDown = writtenCells(rig.vram());
        seen = true;
      }
    };
    EXPECT_FALSE(rig.run().has_value());
    // The message is evaluated only when the expectation fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(writtenBeforeDown.empty()) << "first written cell " << writtenBeforeDown.front();
    // Row 2 is the starting row 1 plus this one move. Any other value would mean that the key
    // under test had moved the highlight too, or had swallowed the down key.
    EXPECT_EQ(rig.state.cursor.row, 2) << "down still moves exactly one row afterwards";
    EXPECT_EQ(rig.state.cursor.playerColumn, 1);
  }
}

TEST(SelectionScreen, ReturnF1AndF2EndTheScreenAtOnceWithTheirOutcome) {
  struct Case {
    std::vector<Key> keys;
    SelectionOutcome outcome;
    int player, row;
    const char* why;
  };
  const Case cases[] = {
      {{kReturnKey}, SelectionOutcome::Capture, 1, 1, "RETURN captures for the highlighted cell"},
      {{kRightKey, kDownKey, kDownKey, kReturnKey}, SelectionOutcome::Capture, 2, 3,
       "RETURN on 2P row 3 (ＢＯＭ　) leaves the cursor there"},
      {{kF1Key}, SelectionOutcome::Save, 1, 1, "F1 saves"},
      {{kUpKey, kF2Key}, SelectionOutcome::Quit, 1, 8, "F2 quits; the cursor stays where it was"},
      {{kLeftKey, kF1Key}, SelectionOutcome::Save, 2, 1, "F1 after a wrap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    SelectionRig rig;
    rig.host.script({});
    for (const Key& k : c.keys) rig.host.script(tap(k));
    // The empty batch comes first, so this number is that of the last key, the one that decides.
    // Moves made by earlier keys are not counted as written cells.
    rig.markCellsAfterBatch(static_cast<int>(c.keys.size()) + 1);
    const std::optional<SelectionOutcome> outcome = rig.run();
    // This has to be an ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(outcome.has_value()) << "the screen waited instead of returning";
    EXPECT_EQ(*outcome, c.outcome);
    EXPECT_EQ(rig.state.cursor.playerColumn, c.player);
    EXPECT_EQ(rig.state.cursor.row, c.row);
    EXPECT_TRUE(writtenCells(rig.vram()).empty()) << "the deciding pass draws nothing";
    const Cell lit = selectionCell(c.player, c.row).front();
    EXPECT_EQ(rig.vram().attribute(lit.row, lit.column) & 0xFF, 0xE5 | machine::kAttrVerticalLine)
        << "the highlight stays where it was";
  }
}

TEST(SelectionScreen, AnOutcomeLeavesTheKeysTypedAfterItUnread) {
  SelectionRig rig;
  // All three keys are joined into one batch, so down and A are already waiting when the screen
  // handles F2. A screen that drained its input before returning would lose them.
  rig.host.script(join({tap(kF2Key), tap(kDownKey), tap(kAKey)}));
  ASSERT_EQ(rig.run(), SelectionOutcome::Quit);
  EXPECT_EQ(rig.state.cursor.row, 1) << "the down key typed after F2 was not acted on";
  EXPECT_EQ(platform::keyboard::pollKey(), platform::keyboard::keys::kDown) << "it is still pending";
}

TEST(SelectionScreen, AHeldCursorKeyMovesOneCellPerKeyString) {
  SelectionRig rig;
  // Auto-repeat: the key stays down and the console stores a key string per repeat.
  rig.host.script({});
  // Three presses with no release between them must give three moves: row 1 becomes row 4, which
  // is screen row 9.
  rig.host.script({kDownKey.press(), kDownKey.press(), kDownKey.press()});
  EXPECT_FALSE(rig.run().has_value());
  EXPECT_EQ(rig.state.cursor.row, 4);
  EXPECT_EQ(attributeRow(rig.vram(), 9), highlightedRow(20, 8));
  // Screen rows 6 to 8 are the menu rows the highlight passed through, and each must have lost it
  // again.
  for (int row : {6, 7, 8}) EXPECT_EQ(attributeRow(rig.vram(), row), std::string(80, '.')) << row;
}

TEST(SelectionScreen, StartsFromScratchWhateverTheScreenHeld) {
  SelectionRig rig;
  platform::console::printLine("left over");
  // Player 2, row 5 is screen row 10, where a highlight would appear if this cursor were kept. The
  // cleared redraw flag must not suppress the first drawing either.
  rig.state.cursor = {2, 5};
  rig.state.redrawFlag = false;
  EXPECT_FALSE(rig.run().has_value());
  EXPECT_EQ(rowText(rig.vram(), 1), "") << "the screen was cleared";
  EXPECT_EQ(attributeRow(rig.vram(), 6), highlightedRow(20, 8));
  EXPECT_EQ(attributeRow(rig.vram(), 10), std::string(80, '.')) << "no highlight left on 2P row 5";
}

}  // namespace
}  // namespace tarv::screens
