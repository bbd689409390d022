#pragma once
// Which key a control sequence from a terminal's keyboard names: the xterm forms with
// modifier parameters (CSI 1;5A, CSI 15;2~), SS3 keys, the VT220 numbered keys (CSI n~),
// rxvt's forms (CSI 7~ Home, CSI n^ / n@ / n$ for Ctrl / Ctrl+Shift / Shift, CSI a-d and
// SS3 a-d for Shift and Ctrl arrows) and the two numbered keys kitty reports even in legacy
// mode (Pause, Print Screen). A bare CSI P is F1, as xterm and kitty read it, not the Linux
// console's Pause. The Linux console's CSI [ A..E is read by the decoder itself.

#include <optional>

#include "host/keys/control_sequence.h"
#include "host/keys/host_key_event.h"

namespace tarv::host::keys {

// The key, or nothing when the sequence names no key this system knows.
std::optional<HostKeyEvent> keyFromSequence(const ControlSequence& sequence);

// The Linux console's F1-F5: CSI [ followed by one letter A..E.
std::optional<HostKeyEvent> keyFromLinuxFunctionKey(char letter);

}  // namespace tarv::host::keys
