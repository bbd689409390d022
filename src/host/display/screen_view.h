#pragma once
// Which of the screen's 25 rows a terminal with one row less shows. Most terminals open at
// 80x24, and every screen of the tool leaves its first or its last row empty: the selection
// screen its first (its menu, the only word on how to save and end, stands on the last), the
// capture, exit and report screens their last. So the 24 rows in view are those with
// something on them, and nothing the user needs is out of sight.

#include "machine/text_vram.h"

namespace tarv::host::display {

// The rows a terminal one row short of the screen shows.
inline constexpr int kViewRows = machine::kTextRows - 1;

// The screen row that stands on the terminal's first row, when the terminal shows
// `shownRows` of the screen's rows and the last frame began at `current`. Only a view of
// kViewRows rows has a choice (anything else begins at row 1):
// - the first row empty: the view begins at row 2;
// - else the last row empty: at row 1;
// - both in use: at row 2, with the menu row in view, unless the highlight (cells in
//   reverse) stands on the first row and nowhere else: then at row 1, with the highlight;
// - both empty: where it was, so a screen cleared on its way to the next is no reason to
//   switch.
int firstShownRow(const machine::TextVram& vram, int shownRows, int current);

}  // namespace tarv::host::display
