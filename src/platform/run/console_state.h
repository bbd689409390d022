#pragma once
// The text console's state: the screen geometry, the text window, the cursor and the colour.

namespace tarv::platform::run {

struct ConsoleState {
  int rows = 25;          // this console always runs in 25-line mode
  int windowTop = 1;
  int windowBottom = 24;  // rows - 1 after initConsole
  int cursorRow = 1;
  int cursorColumn = 1;   // 81: past the right edge; the next character wraps
  int color = 7;
  bool redirected = false;  // standard output is not the console
  // Columns written to redirected output since its last line end.
  int redirectedColumn = 0;
  // Some console operation has run since initConsole (the cursor is off from then on, and
  // the end of the program blanks the last row).
  bool used = false;
};

}  // namespace tarv::platform::run
