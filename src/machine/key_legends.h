#pragma once
// What is printed on each key of the PC-9801 keyboard, by key code, and the way back from a
// typed key name to the key code, drawn from the keyboard's layout table (keyboard_layout.h).
// The plvkey command names bindings with it, and test failure messages name key codes with it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "machine/key_codes.h"
#include "machine/keyboard_layout.h"

namespace tarv::machine {

// A key's row of the layout table; the legends use its code, legend and ASCII name.
using KeyLegend = KeyboardKey;

// Every key of the keyboard, in key code order. The codes 0x57-0x5F, 0x6C-0x6F and
// 0x75-0x7F belong to no key and are not listed.
std::span<const KeyLegend> keyLegends();

// The row of `code`; nothing for a code that belongs to no key (or lies above 0x7F).
const KeyLegend* findKeyLegend(KeyCode code);

// The legend of `code`, or the empty string for a code that belongs to no key.
std::string_view keyLegend(KeyCode code);

// The key a user names, for command lines: the legend or its ASCII name or a common alias
// ("ROLLUP", "HOME", "ENTER", "KP7"), ignoring ASCII case and blanks; nothing when no key
// has that name.
std::optional<KeyCode> findKeyByName(std::string_view name);

// For messages and test failures, in ASCII: "0x3A UP", "0x57 (no key)".
std::string describeKeyCode(KeyCode code);

}  // namespace tarv::machine
