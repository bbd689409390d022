#pragma once
// The host key a terminal's key event comes from, on a host layout: the place and symbols a
// keymap reads (keymap/host_key.h). A terminal names a named key itself (F11, keypad 0, Left
// Alt under the keyboard protocol), so its place is known; a text key it names by what it
// types, so the layout says which key types that, and whether Shift was needed for it. The
// keyboard protocol names a text key by what it types unshifted, and its place too where the
// terminal reports alternate keys.

#include <optional>

#include "host/keys/host_key_event.h"
#include "keymap/host_layout.h"

namespace tarv::host::keys {

// Nothing for text no key of the layout types (an input method's Japanese, a pasted sign of
// another script), and for keys the keymaps have no place for.
std::optional<keymap::TypedOn> hostKeyOf(const HostKeyEvent& event, const keymap::HostLayout& layout);

// The state of the keys `event` came with: Shift held (by the report's modifiers, or for a
// character the layout types with Shift), Num Lock on.
keymap::HostKeyState hostKeyStateOf(const HostKeyEvent& event, const keymap::TypedOn& key);

}  // namespace tarv::host::keys
