#pragma once
// The eight actions each player binds, in key table row order, as the tool is built with
// them: they are not read from any file. The tool's screens show their labels; the plvkey
// command names them in English as well.

#include <span>
#include <string_view>

#include "state/run_state.h"

namespace tarv::state {

struct Action {
  int row;                 // 1-8: the row of each player's key table
  std::string_view name;   // English, for command lines and JSON: "time", "laser", ...
  std::string_view label;  // UTF-8, without the full-width spaces that pad it on the screens
};

// Time, laser, bomb, down, up, right, left, rotate.
std::span<const Action> actions();
const Action& actionOfRow(int row);  // row 1-8

// The labels as the screens show them: Shift-JIS, each padded with U+3000 to four
// full-width characters, eight bytes.
const ActionNames& builtInActionNames();

}  // namespace tarv::state
