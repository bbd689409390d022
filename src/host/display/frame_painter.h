#pragma once
// One frame's bytes: what brings the terminal from the frame it shows to the next one, from
// the cursor and style the bytes sent so far left it in. Changed cells go in reading order,
// each glyph whole (a changed half redraws its pair), with the cheapest cursor move and
// style change before it. After a glyph whose width every terminal agrees on the cursor's
// column is known; after any other it is not, and the next move is absolute on its row.
// A pair whose width is in doubt has its right column blanked first, so it ends up right
// whichever width the terminal gives it. Where the rest of a row, or of the screen, is blank
// in the next frame, an erase is sent instead of the blanks when that is shorter. Only the
// columns said to have changed are looked at; the others are the same in both frames.

#include <span>
#include <string>

#include "host/display/cell_style.h"
#include "host/display/cursor_moves.h"
#include "host/display/shown_frame.h"
#include "host/display/terminal_abilities.h"

namespace tarv::host::display {

// The columns of a row whose cells may differ between the two frames; none when first > last.
struct ChangedColumns {
  int first = 1;
  int last = 0;
};

// The terminal's cursor and style as the bytes sent so far leave them.
struct TerminalState {
  CursorPosition cursor;
  CellStyle style;
};

struct PaintOptions {
  // The terminal's width: with autowrap off a glyph that reaches it leaves the cursor there.
  int terminalColumns = 0;
  // Nothing on the terminal below or beside the frame must stay (no notice on it), so the
  // rest of the screen may be erased at once.
  bool mayEraseBelow = true;
  // A line feed only moves the cursor down (MoveOptions).
  bool lineFeed = false;
  // What the terminal takes of the moves and style changes (no CHA, no SGR 24/25/27).
  TerminalAbilities abilities;
  // Per row (index row - 1), the columns whose cells may differ; empty: every cell may.
  std::span<const ChangedColumns> changed;
};

// Appends to `out` what turns `shown` into `next` (frames of the same size) and updates
// `state` to what those bytes leave.
void paintFrame(const ShownFrame& shown, const ShownFrame& next, PaintOptions options, TerminalState& state,
                std::string& out);

}  // namespace tarv::host::display
