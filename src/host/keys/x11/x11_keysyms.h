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
//
// A terminal sends bytes for the same key, which the terminal input reads as the JIS layout
// reads them (`*` as SHIFT+`:`, the keypad's `*` as well); terminalSendsFor says what those
// bytes are, so the key they name can be told to come from a key X holds.

#include <cstdint>
#include <optional>

#include "machine/key_codes.h"

namespace tarv::host::keys::x11 {

using KeySym = unsigned long;

std::optional<machine::KeyCode> pc98KeyForKeysyms(KeySym unshifted, KeySym shifted);

// What a terminal sends for a key while it types keysym `sym`: the character (printable
// ASCII, a keypad key's character, the yen sign as the backslash it is in Shift-JIS), or, for
// a keysym that types none, the PC-9801 key its escape sequence or control byte plays there
// (with Num Lock off a keypad key sends the cursor or editing key it is marked with).
// Neither for a keysym the terminal sends nothing for that the tool reads.
struct TerminalSends {
  std::uint8_t character = 0;                  // 0: none
  machine::KeyCode key = machine::key::kNone;  // a key that types no character
};
TerminalSends terminalSendsFor(KeySym sym);

}  // namespace tarv::host::keys::x11
