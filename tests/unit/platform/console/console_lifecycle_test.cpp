// Console start-up, giving the console back, and the normal end of the program.

#include "console_test.h"
#include "platform/keyboard/keyboard.h"

namespace tarv::testing {
namespace {

using platform::console::printLine;

// Follows a console from its start through use to the end of the program. Each restart supplies
// the host's cursor and whether output is the console, and the starting state must match, held to
// the 25 by 80 screen. Console operations set a used flag, which decides at the end whether the
// last row is blanked. endProgram leaves by throwing ProgramEnd, so the tests catch that before
// they look at the screen and the restored cursor.
TEST_F(ConsoleTest, StartsWithTheSystemCursorAndTheDefaultWindow) {
  restart({7, 12, true});
  EXPECT_EQ(state().rows, 25);
  EXPECT_EQ(state().windowTop, 1);
  EXPECT_EQ(state().windowBottom, 24);
  EXPECT_EQ(state().cursorRow, 7);
  EXPECT_EQ(state().cursorColumn, 12);
  EXPECT_EQ(state().color, 7);
  EXPECT_FALSE(state().redirected);
  EXPECT_FALSE(state().used);

  restart({1, 1, false});
  EXPECT_TRUE(state().redirected) << "standard output is not the console";
}

TEST_F(ConsoleTest, ASystemCursorOffTheScreenStartsOnItsNearestCell) {
  const struct {
    int row, column, startRow, startColumn;
    const char* why;
  } cases[] = {
      {40, 120, 25, 80, "a terminal larger than the screen"},
      {0, 0, 1, 1, "a host that knows no position"},
      {25, 80, 25, 80, "the last cell itself"},
  };
  for (const auto& c : cases) {
    restart({c.row, c.column, true});
    // Each coordinate is pulled in on its own side: 40,120 becomes 25,80 and 0,0 becomes 1,1.
    EXPECT_EQ(state().cursorRow, c.startRow) << c.why;
    EXPECT_EQ(state().cursorColumn, c.startColumn) << c.why;
    platform::console::printText("x");
    EXPECT_EQ(code(c.startRow, c.startColumn), 'x') << c.why << ": the text lands there";
  }
}

TEST_F(ConsoleTest, EachOperationMarksTheConsoleUsed) {
  const struct {
    void (*op)();
    const char* why;
  } cases[] = {
      {[] { platform::console::setTextWindow(1, 25); }, "setTextWindow"},
      {[] { platform::console::clearScreen(); }, "clearScreen"},
      {[] { platform::console::locate(3, 3); }, "locate"},
      {[] { platform::console::setColor(7); }, "setColor"},
      {[] { platform::console::printText(""); }, "printText of nothing"},
      {[] { platform::console::printLine(""); }, "printLine"},
  };
  for (const auto& c : cases) {
    // A fresh start clears the flag, so the operation before cannot lend its mark to this one.
    restart({5, 5, true});
    c.op();
    EXPECT_TRUE(state().used) << c.why;
  }
}

// The end of the run, which gives the console back.
void endTheRun() {
  try {
    platform::console::endProgram();
  } catch (const platform::run::ProgramEnd&) {
  }
}

TEST_F(ConsoleTest, GivingTheConsoleBackBlanksTheLastRowAndResetsTheWindow) {
  platform::console::setTextWindow(1, 25);
  platform::console::clearScreen();
  // Marked after clearScreen, which would wipe the letters; row 24 must still read X at the end.
  markAllRows();
  platform::console::locate(25, 30);
  platform::console::printText("menu");
  endTheRun();
  EXPECT_EQ(rowText(vram(), 24), marks('X')) << "only the last row is blanked";
  EXPECT_EQ(rowText(vram(), 25), "");
  EXPECT_EQ(state().windowTop, 1);
  EXPECT_EQ(state().windowBottom, 24);
  EXPECT_TRUE(host.consoleRestored);
  EXPECT_EQ(host.restoredCursorRow, 25) << "the cursor stays where the tool left it";
  // The four letters of menu take columns 30-33.
  EXPECT_EQ(host.restoredCursorColumn, 34);
}

TEST_F(ConsoleTest, AnUnusedConsoleIsGivenBackAsItWas) {
  restart({9, 4, true});
  // Writes the VRAM directly and so does not count as use of the console; printing the row would
  // get it blanked at the end.
  markRow(25, 'f');
  endTheRun();
  EXPECT_EQ(rowText(vram(), 25), marks('f')) << "no console operation ran";
  EXPECT_EQ(host.restoredCursorRow, 9);
  EXPECT_EQ(host.restoredCursorColumn, 4);
}

TEST_F(ConsoleTest, TheNormalEndKeepsTheExitLinesAndEndsWithCodeZero) {
  platform::console::setTextWindow(1, 25);
  platform::console::clearScreen();
  platform::console::locate(25, 1);
  platform::console::printText(sj("1.save 2.終了"));
  // Takes the menu off row 25 and puts the cursor at the window's top, so the two exit lines fill
  // rows 1 and 2 and the cursor ends on 3,1.
  platform::console::clearScreen();
  printLine("Plovrin tarv ver 1.00 by Dravo.N");
  printLine("end program");
  // Starts at -1 so that an endProgram that returned could not pass for exit code 0.
  int exitCode = -1;
  try {
    platform::console::endProgram();
  } catch (const platform::run::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(platform::run::context().ending);
  EXPECT_EQ(screenText(vram(), 1, 3), "Plovrin tarv ver 1.00 by Dravo.N\nend program\n\n");
  EXPECT_EQ(rowText(vram(), 25), "");
  EXPECT_EQ(host.restoredCursorRow, 3);
  EXPECT_EQ(host.restoredCursorColumn, 1);
  EXPECT_TRUE(host.consoleRestored);
  EXPECT_TRUE(host.keyboardRestored);
}

}  // namespace
}  // namespace tarv::testing
