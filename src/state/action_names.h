#pragma once
// The eight action labels the tool is built with; they are not read from any file.

#include "state/run_state.h"

namespace tarv::state {

// Time, laser, bomb, down, up, right, left, rotate: Shift-JIS, eight bytes each.
const ActionNames& builtInActionNames();

}  // namespace tarv::state
