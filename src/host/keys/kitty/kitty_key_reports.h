#pragma once
// The kitty keyboard protocol's key reports, CSI code[:shifted[:base]] ; mods[:event] u:
// text keys by the code point they type unshifted, the keys it numbers itself (Enter 13,
// Escape 27, Caps Lock 57358, Pause 57362, the keypad 57399-57427, the modifier keys
// 57441-57454, ...), and the keypad's middle key as CSI E and CSI 57427 ~. The keys that
// keep their legacy forms under the protocol (cursor, editing and F1-F12 keys, with the
// event type as a sub-parameter) are read by legacy_key_sequences.h.

#include <optional>

#include "host/keys/control_sequence.h"
#include "host/keys/host_key_event.h"

namespace tarv::host::keys::kitty {

// The key a report names; nothing when it names none this system plays (media keys,
// Super, F16-F35, a private-use code point the protocol does not assign) or is malformed.
std::optional<HostKeyEvent> keyFromKittyReport(const ControlSequence& sequence);

}  // namespace tarv::host::keys::kitty
