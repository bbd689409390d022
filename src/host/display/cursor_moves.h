#pragma once
// The shortest bytes that take the terminal's cursor from where the bytes sent so far left
// it to where the next glyph goes, as terminal multiplexers choose them: nothing when it is
// there already; a carriage return, backspaces, a relative move (CUF, CUB, CUD, CUU, their
// count left out when it is 1), a column on the same row (CHA, where the terminal has it) or
// an absolute move (CUP),
// whichever is shortest; or, moving right, the text the skipped cells show already. Autowrap
// is off while frames are drawn, so no move relies on wrapping at an edge. Positions are
// 1-based.

#include <string>
#include <string_view>

namespace tarv::host::display {

struct CursorPosition {
  int row = 0;     // 0: not known
  int column = 0;  // 0: not known
  friend bool operator==(const CursorPosition&, const CursorPosition&) = default;
};

struct MoveOptions {
  // A line feed only moves the cursor down a row: the terminal's output is not turned into
  // CR LF on the way (no ONLCR), and the cursor is never on the last row when one is sent.
  bool lineFeed = false;
  // Text that shows again what the cells from `from` up to just before `to` on the same row
  // show, in the style in force; sent instead of a move when that is shorter. Empty: none.
  std::string_view redraw;
  // The terminal takes a column on the cursor's row (CHA); else only the other moves go.
  bool columnAddress = true;
};

void appendCursorMove(std::string& out, CursorPosition from, CursorPosition to, MoveOptions options = {});

}  // namespace tarv::host::display
