#pragma once
// Which PC-9801 key an X keycode plays, by the keysyms its keyboard mapping gives it: the
// first (group 1, unshifted) keysym decides, and the second (shifted) only tells the JIS
// ro key from the ¥ key, which a Japanese layout both gives a backslash unshifted.
//
// Both Shift keys play SHIFT; Alt, Meta and AltGr (ISO_Level3_Shift) GRPH; both Control
// keys CTRL; Caps_Lock (and a Japanese layout's Eisu_toggle on the same key) CAPS; the kana
// keys カナ; Henkan_Mode XFER; Muhenkan NFER; Prior / Next ROLL DOWN / ROLL UP; End HELP;
// Pause STOP; Print COPY; F11-F15 vf·1-vf·5; the KP_ keysyms the keypad (Num Lock off
// names too).
// Text keysyms are read as jis_key_layout.h's unshiftedKeyFor reads characters.

#include <cstdint>
#include <optional>

#include "machine/key_codes.h"

namespace tarv::host::x11 {

using KeySym = unsigned long;

std::optional<machine::KeyCode> pc98KeyForKeysyms(KeySym unshifted, KeySym shifted);

}  // namespace tarv::host::x11
