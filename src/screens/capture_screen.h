#pragma once
// Gives the cell under the cursor a new key: asks for the key, senses which keys of the
// keyboard matrix are held the moment it arrives, shows it, and after any acknowledging key
// stores the sensed key group and mask as that cell's binding (in memory; the key file is
// written only by a save).

#include "state/run_state.h"

namespace tarv::screens {

// Entered by the RETURN that the selection screen took; the selection screen is started
// anew afterwards.
void runCaptureScreen(state::RunState& state);

}  // namespace tarv::screens
