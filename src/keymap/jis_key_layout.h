#pragma once
// The PC-9801 keyboard's JIS layout for ASCII: which key types each character, with SHIFT
// or without, and what each key types. On this keyboard '@' has a key of its own, '"' is
// SHIFT+2, '_' is SHIFT+ro, and the key right of '^' is ¥, typing 0x5C.

#include <cstdint>
#include <optional>

#include "machine/key_codes.h"

namespace tarv::keymap {

struct JisKey {
  machine::KeyCode keyCode;
  bool shifted;  // the character is typed with SHIFT held
};

// The main-keyboard key that types the ASCII character c; nothing for a character no key
// types. A backslash is the ¥ key: the PC-9801 shows 0x5C as ¥.
std::optional<JisKey> jisKeyFor(char32_t c);

// The main-keyboard key named by what it types unshifted on the host's own layout, as the
// kitty protocol and X11 keysyms name keys: the JIS layout's unshifted characters, capital
// letters as their small ones, ¥ (U+00A5) as the ¥ key, and the three signs a US layout
// types unshifted where JIS has other keys, read by position: = is the ^ key, ' the : key,
// ` the @ key. Nothing for characters no key types unshifted.
std::optional<machine::KeyCode> unshiftedKeyFor(char32_t c);

// The keypad key that types c ('0'-'9', '-', '/', '*', '+', '=', ',', '.').
std::optional<machine::KeyCode> keypadKeyFor(char32_t c);

// What `code` types with SHIFT held or not; nothing when it types nothing so (the ro key
// unshifted, keys that are not character keys).
std::optional<std::uint8_t> jisCharacterOf(machine::KeyCode code, bool shift);

}  // namespace tarv::keymap
