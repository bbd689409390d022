#pragma once
// What a terminal sends for a key while it types keysym `sym`, read as the terminal input
// reads it, on the JIS layout (`*` as SHIFT+`:`, the keypad's `*` as well): the character
// (printable ASCII, a keypad key's character, the yen sign as the backslash it is in
// Shift-JIS), or, for a keysym that types none, the PC-9801 key its escape sequence or
// control byte plays there (with Num Lock off a keypad key sends the cursor or editing key it
// is marked with). Neither for a keysym the terminal sends nothing for that the tool reads.
// So the key the bytes name can be told to come from a key X holds.

#include <cstdint>

#include "machine/key_codes.h"

namespace tarv::host::keys::x11 {

using KeySym = unsigned long;

struct TerminalSends {
  std::uint8_t character = 0;                  // 0: none
  machine::KeyCode key = machine::key::kNone;  // a key that types no character
};
TerminalSends terminalSendsFor(KeySym sym);

}  // namespace tarv::host::keys::x11
