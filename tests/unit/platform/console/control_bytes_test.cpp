// The console's control bytes inside a text: beep, tab, line ends, home, clear and the four
// cursor moves, which never scroll.

#include "console_test.h"

namespace tarv::testing {
namespace {

using platform::console::clearScreen;
using platform::console::locate;
using platform::console::printText;
using platform::console::setTextWindow;

// Sends control bytes through printText and checks where the cursor ends and which cells change.
// Two tables drive the cursor moves and the tab; each case sets up its own rows, places the cursor
// with locate, prints, and then reads the state and the VRAM. Cells are filled with letters
// beforehand, so a scroll, a stray write or a missing one shows. Single tests cover line ends, the
// bell, and the clear byte, which acts on the window and the last row in the middle of a text.
struct MoveCase {
  int top, bottom;  // the text window
  int row, column;  // where the cursor stands (column 81: just past the edge)
  std::uint8_t control;
  int endRow, endColumn;
  const char* why;
};

TEST_F(ConsoleTest, CursorMovesStayInsideTheWindowAndNeverScroll) {
  const MoveCase cases[] = {
      {1, 24, 5, 10, 0x1C, 5, 11, "right"},
      {1, 24, 5, 80, 0x1C, 6, 1, "right from column 80 goes to the next row"},
      {1, 24, 5, 81, 0x1C, 6, 1, "right from past the edge goes to the next row"},
      {1, 24, 24, 80, 0x1C, 24, 80, "right on the window's bottom row stops at the edge"},
      {1, 24, 25, 80, 0x1C, 25, 80, "right on the last row outside the window stops"},
      {1, 24, 25, 10, 0x1C, 25, 11, "right within the last row still moves"},
      {1, 24, 5, 10, 0x1D, 5, 9, "left"},
      {1, 24, 5, 81, 0x1D, 5, 80, "left from past the edge"},
      {1, 24, 5, 1, 0x1D, 4, 80, "left from column 1 goes to the row above"},
      {3, 24, 3, 1, 0x1D, 3, 1, "left on the window's top row stops"},
      {1, 24, 25, 1, 0x1D, 25, 1, "left on the last row outside the window stops"},
      {1, 24, 5, 10, 0x1E, 4, 10, "up"},
      {3, 24, 3, 10, 0x1E, 3, 10, "up on the window's top row does nothing"},
      {1, 24, 25, 10, 0x1E, 25, 10, "up from the last row outside the window does nothing"},
      {1, 25, 25, 10, 0x1E, 24, 10, "up from the last row inside the window"},
      {1, 24, 5, 10, 0x1F, 6, 10, "down"},
      {1, 24, 24, 10, 0x1F, 24, 10, "down on the window's bottom row does nothing"},
      {1, 24, 25, 10, 0x1F, 25, 10, "down on the last row does nothing"},
      {3, 20, 12, 30, 0x0B, 3, 1, "home: the window's top row, column 1"},
      {3, 20, 25, 30, 0x0B, 3, 1, "home from the last row outside the window"},
  };
  for (const MoveCase& c : cases) {
    // The window comes first because setting it moves the cursor to its top row; locate below then
    // has the final say.
    setTextWindow(c.top, c.bottom);
    // With a different letter on each row, a scroll by even one row makes the two dumps differ.
    markAllRows();
    const std::string before = screenText(vram());
    // Past the edge exists only inside a text: a character in column 80 puts it there.
    const bool pastEdge = c.column == 81;
    // locate refuses column 81, so the cursor goes to 80 and the Z written there pushes it past
    // the edge before the control byte is met.
    locate(c.row, pastEdge ? 80 : c.column);
    printText(pastEdge ? bytes({'Z', c.control}) : bytes({c.control}));
    EXPECT_EQ(state().cursorRow, c.endRow) << c.why;
    EXPECT_EQ(state().cursorColumn, c.endColumn) << c.why;
    // The Z has itself changed column 80, so the dumps can be compared only when no Z was needed.
    if (!pastEdge) {
      EXPECT_EQ(screenText(vram()), before) << c.why << ": the screen changed";
    }
  }
}

// The stops are columns 1, 9, 17 and so on up to 81, so a tab writes 8 - (column - 1) % 8 spaces:
// from column 5 that is 8 - 4 = 4, and from a stop it is a full 8.
struct TabCase {
  int row, column;       // column 81: just past the edge
  int endRow, endColumn;
  int spaces;            // written from where the tab starts (after any wrap)
  const char* why;
};

TEST_F(ConsoleTest, ATabWritesSpacesUpToTheNextTabStop) {
  const TabCase cases[] = {
      {3, 1, 3, 9, 8, "from column 1 to 9"},
      {3, 9, 3, 17, 8, "from a stop to the next: at least one space"},
      {3, 5, 3, 9, 4, "from between stops"},
      {3, 8, 3, 9, 1, "one space before a stop"},
      {3, 80, 3, 81, 1, "column 81 is a stop"},
      {3, 81, 4, 9, 8, "from past the edge the first space wraps"},
  };
  for (const TabCase& c : cases) {
    clearScreen();
    // Letters on both rows tell an untouched cell from a written space, on the row below too in
    // case the tab wraps.
    markRow(c.row, 'm');
    markRow(c.row + 1, 'n');
    // Colour 11 is cyan with reverse, 0xA1 + 0x04 = 0xA5, which sets the tab's spaces apart from
    // cells in the default colour.
    platform::console::setColor(11);
    const bool pastEdge = c.column == 81;
    locate(c.row, pastEdge ? 80 : c.column);
    printText(pastEdge ? "Z\t" : "\t");
    platform::console::setColor(7);
    EXPECT_EQ(state().cursorRow, c.endRow) << c.why;
    EXPECT_EQ(state().cursorColumn, c.endColumn) << c.why;
    const int firstColumn = pastEdge ? 1 : c.column;
    for (int i = 0; i < c.spaces; ++i) {
      EXPECT_EQ(code(c.endRow, firstColumn + i), 0x0020) << c.why;
      EXPECT_EQ(attr(c.endRow, firstColumn + i), 0x00A5)
          << c.why << ": a space in colour 11, not " << attributeName(attr(c.endRow, firstColumn + i));
    }
    // A tab that ends on column 81 has no cell behind its stop to look at.
    if (c.endColumn <= 80) {
      EXPECT_EQ(code(c.endRow, c.endColumn), c.endRow == c.row ? 'm' : 'n')
          << c.why << ": the tab stops at the stop";
    }
  }
}

TEST_F(ConsoleTest, BothLineEndBytesEndALine) {
  clearScreen();
  locate(2, 10);
  // The a ends row 2 and b ends row 3; after c on row 4 the CR moves to row 5 and the LF to row 6,
  // where d lands.
  printText("a\rb\nc\r\nd");
  EXPECT_EQ(rowText(vram(), 2), "         a");
  EXPECT_EQ(rowText(vram(), 3), "b");
  EXPECT_EQ(rowText(vram(), 4), "c");
  EXPECT_EQ(rowText(vram(), 5), "") << "CR and LF are one line end each";
  EXPECT_EQ(rowText(vram(), 6), "d");
}

TEST_F(ConsoleTest, TheBellBeepsThroughTheConsoleAndLeavesTheScreen) {
  clearScreen();
  locate(4, 7);
  printText(bytes({'a', 0x07, 'b'}));
  EXPECT_EQ(host.consoleOutput, "\x07");
  EXPECT_EQ(rowText(vram(), 4), "      ab") << "the bell takes no cell";
}

TEST_F(ConsoleTest, ClearInsideATextIsClearScreen) {
  setTextWindow(3, 10);
  markAllRows();
  platform::console::setColor(15);
  locate(8, 5);
  // The a is drawn at 8,5, the clear wipes rows 3-10 and row 25 and moves the cursor to 3,1, and
  // the b is drawn there.
  printText(bytes({'a', 0x0C, 'b'}));
  EXPECT_EQ(rowText(vram(), 2), marks('B'));
  EXPECT_EQ(rowText(vram(), 3), "b") << "the text goes on at the window's top row";
  EXPECT_EQ(rowText(vram(), 8), "") << "the a went with the rest";
  // 0xE1 is the attribute of colour 7; the colour in force, 15, would have given 0xE5.
  EXPECT_EQ(attr(8, 5), 0x00E1) << "cleared cells are blank whatever the colour";
  EXPECT_EQ(rowText(vram(), 11), marks('K'));
  EXPECT_EQ(rowText(vram(), 25), "") << "the last row is cleared too";
  EXPECT_EQ(state().color, 15);
}

}  // namespace
}  // namespace tarv::testing
