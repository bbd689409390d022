// Line ends, wrapping at the right edge, and the scrolling of the text window. Rows
// outside the window never move; the last row has rules of its own.

#include "console_test.h"

namespace tarv::testing {
namespace {

using platform::console::clearScreen;
using platform::console::locate;
using platform::console::printLine;
using platform::console::printText;
using platform::console::setTextWindow;

// Checks when the cursor moves to another row and when that makes the window scroll. Rows are
// marked with letters, A for row 1 up to Y for row 25, so a row that moved can be recognised by
// its letter. A line end on the window's bottom row scrolls the window, and so does one on row 25
// outside it. A full row leaves the cursor at column 81, and the wrap waits until more output
// comes; the later tests build on that pending state.
TEST_F(ConsoleTest, ALineEndOnTheLastRowInAFullWindowScrollsTheWholeScreen) {
  setTextWindow(1, 25);
  markAllRows();
  // Must follow setTextWindow, which has just put the cursor on row 1.
  locate(25, 1);
  printLine("menu");
  EXPECT_EQ(rowText(vram(), 1), marks('B')) << "row 1 is gone, row 2 moved up";
  EXPECT_EQ(rowText(vram(), 23), marks('X'));
  // The text covers four of the 80 Y marks, so 76 of them travel up behind it.
  EXPECT_EQ(rowText(vram(), 24), "menu" + marks('Y').substr(4)) << "the text moved up with the screen";
  EXPECT_EQ(rowText(vram(), 25), "") << "the last row is blank";
  EXPECT_EQ(attr(25, 1), 0x00E1);
  EXPECT_EQ(state().cursorRow, 25);
  EXPECT_EQ(state().cursorColumn, 1);
}

TEST_F(ConsoleTest, PrintTextOnTheLastRowMovesNothing) {
  setTextWindow(1, 25);
  clearScreen();
  markRow(24, 'x');
  locate(25, 1);
  printText(sj("1.save 2.終了"));
  EXPECT_EQ(rowText(vram(), 25), "1.save 2.終了");
  EXPECT_EQ(rowText(vram(), 24), marks('x'));
  EXPECT_EQ(state().cursorRow, 25);
  // The text takes nine single-width columns and two double-width characters: 9 + 4 = 13, so the
  // cursor stands on 14.
  EXPECT_EQ(state().cursorColumn, 14);
}

TEST_F(ConsoleTest, ALineEndOnTheLastRowOutsideTheWindowScrollsTheWindowOnly) {
  markAllRows();
  locate(25, 1);
  // The default window is 1-24, so row 25 keeps the text while rows 1-24 scroll, and the cursor
  // goes to the window's bottom row instead of staying on 25.
  printLine("menu");
  EXPECT_EQ(rowText(vram(), 1), marks('B'));
  EXPECT_EQ(rowText(vram(), 23), marks('X'));
  EXPECT_EQ(rowText(vram(), 24), "") << "the window's bottom row is the new blank row";
  EXPECT_EQ(rowText(vram(), 25), "menu" + marks('Y').substr(4)) << "the last row never moves";
  EXPECT_EQ(state().cursorRow, 24);
  EXPECT_EQ(state().cursorColumn, 1);
}

TEST_F(ConsoleTest, AWindowScrollsItsOwnRowsOnly) {
  setTextWindow(5, 10);
  markAllRows();
  // One cell with a code and attribute unlike the row's marks, to follow through the scroll from
  // row 7 to row 6.
  vram().setCell(7, 3, 'h', 0xE5);
  locate(10, 1);
  printLine("");
  EXPECT_EQ(rowText(vram(), 4), marks('D')) << "above the window";
  EXPECT_EQ(rowText(vram(), 5), marks('F')) << "the window's top row took the next one";
  EXPECT_EQ(code(6, 3), 'h') << "a cell moves with its code ...";
  EXPECT_EQ(attr(6, 3), 0x00E5) << "... and its attribute";
  EXPECT_EQ(rowText(vram(), 9), marks('J'));
  EXPECT_EQ(rowText(vram(), 10), "");
  EXPECT_EQ(rowText(vram(), 11), marks('K')) << "below the window";
  EXPECT_EQ(rowText(vram(), 25), marks('Y'));
  EXPECT_EQ(state().cursorRow, 10);

  locate(6, 1);
  printLine("");
  EXPECT_EQ(state().cursorRow, 7) << "above the bottom row a line end only moves down";
  // Still the F of the first scroll; a second one would have brought G here.
  EXPECT_EQ(rowText(vram(), 5), marks('F'));
}

TEST_F(ConsoleTest, AOneRowWindowIsBlankedByALineEnd) {
  setTextWindow(12, 12);
  markAllRows();
  locate(12, 40);
  // The z is written first and then lost, since scrolling a single row leaves only the new blank
  // one.
  printLine("z");
  EXPECT_EQ(rowText(vram(), 11), marks('K'));
  EXPECT_EQ(rowText(vram(), 12), "");
  EXPECT_EQ(rowText(vram(), 13), marks('M'));
  EXPECT_EQ(state().cursorRow, 12);
}

TEST_F(ConsoleTest, EightyColumnsEndOneLineOnly) {
  clearScreen();
  // The 80th character leaves the cursor at column 81 and the line end of printLine uses up that
  // pending wrap, so the two together advance one row.
  printLine(std::string(80, 'a'));
  EXPECT_EQ(rowText(vram(), 1), std::string(80, 'a'));
  EXPECT_EQ(state().cursorRow, 2) << "the full row wrapped no extra line";
  EXPECT_EQ(state().cursorColumn, 1);
  printLine("b");
  EXPECT_EQ(rowText(vram(), 2), "b") << "no empty row between the two lines";
}

TEST_F(ConsoleTest, TheCursorStandsPastTheEdgeUntilTheNextText) {
  clearScreen();
  printText(std::string(80, 'a'));
  EXPECT_EQ(state().cursorRow, 1);
  EXPECT_EQ(state().cursorColumn, 81);
  printText("x");
  EXPECT_EQ(code(2, 1), 'x');
  EXPECT_EQ(state().cursorColumn, 2);
}

TEST_F(ConsoleTest, AnEmptyTextMovesTheCursorOnlyFromPastTheEdge) {
  clearScreen();
  locate(3, 5);
  printText("");
  EXPECT_EQ(state().cursorRow, 3);
  EXPECT_EQ(state().cursorColumn, 5);
  locate(3, 80);
  printText("a");
  // The a in column 80 left the cursor at 81, so this call has a wrap to carry out although it
  // writes no cell.
  printText("");
  EXPECT_EQ(state().cursorRow, 4) << "column 81: the empty text ends the line first";
  EXPECT_EQ(state().cursorColumn, 1);
}

TEST_F(ConsoleTest, ALongTextWrapsAndScrollsAtTheWindowBottom) {
  setTextWindow(1, 3);
  clearScreen();
  locate(3, 1);
  // The a's fill row 3. The first b wraps and scrolls them to row 2, and the c does the same
  // again, leaving a, b and c on rows 1, 2 and 3.
  printText(std::string(80, 'a') + std::string(80, 'b') + "c");
  EXPECT_EQ(rowText(vram(), 1), std::string(80, 'a'));
  EXPECT_EQ(rowText(vram(), 2), std::string(80, 'b'));
  EXPECT_EQ(rowText(vram(), 3), "c");
  EXPECT_EQ(state().cursorRow, 3);
  EXPECT_EQ(state().cursorColumn, 2);
}

// A double-width character needs two columns in one row. With column 79 free it fits in 79-80;
// from 80 or 81 it moves whole to the next row and ends with the cursor on column 3.
struct WideWrapCase {
  int column;
  std::string before;  // written first from that column
  const char* row2;    // row 2 afterwards
  int cursorRow, cursorColumn;
  const char* why;
};

TEST_F(ConsoleTest, ADoubleWidthCharacterNeverStraddlesTheEdge) {
  const WideWrapCase cases[] = {
      {79, "", "", 1, 81, "columns 79 and 80 still fit"},
      {80, "", "あ", 2, 3, "from column 80 it wraps; column 80 keeps what it held"},
      {80, "z", "あ", 2, 3, "from column 81 (after z in column 80) it wraps too"},
  };
  for (const WideWrapCase& c : cases) {
    clearScreen();
    markRow(1, 'm');
    locate(1, c.column);
    printText(c.before + sj("あ"));
    // Columns 1-78 keep their marks in each case; only the last two columns differ.
    std::string expect1 = std::string(78, 'm');
    if (c.column == 79) {
      expect1 += "あ";
    } else {
      // When the character wraps from column 80 it leaves that cell alone, so the m stays unless a
      // z was written there first.
      expect1 += c.before.empty() ? "mm" : "mz";
    }
    EXPECT_EQ(rowText(vram(), 1), expect1) << c.why;
    EXPECT_EQ(rowText(vram(), 2), c.row2) << c.why;
    EXPECT_EQ(state().cursorRow, c.cursorRow) << c.why;
    EXPECT_EQ(state().cursorColumn, c.cursorColumn) << c.why;
  }
}

}  // namespace
}  // namespace tarv::testing
