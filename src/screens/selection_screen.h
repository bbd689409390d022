#pragma once
// The main screen: the eight action labels in a 1P and a 2P column, one cell highlighted,
// moved with the cursor keys. It runs until the user picks an outcome.

#include "state/run_state.h"

namespace tarv::screens {

enum class SelectionOutcome {
  Capture,  // RETURN: a new key for the cell under the cursor
  Save,     // F1: write the key file and end
  Quit,     // F2: end without writing
};

// Draws the screen from scratch with the cursor on 1P row 1, then polls the keyboard
// without waiting, moving and redrawing the highlight, until RETURN, F1 or F2.
SelectionOutcome runSelectionScreen(state::RunState& state);

}  // namespace tarv::screens
