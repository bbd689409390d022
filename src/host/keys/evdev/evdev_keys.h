#pragma once
// Which PC-9801 key each Linux input key code (KEY_* of linux/input-event-codes.h) plays:
// the key in the same place on a JIS keyboard (KEY_YEN is ¥, KEY_RO is ro, KEY_LEFTBRACE
// @, KEY_RIGHTBRACE [, KEY_BACKSLASH ], KEY_HENKAN XFER, KEY_MUHENKAN NFER,
// KEY_KATAKANAHIRAGANA カナ), with both Shift, Alt and Ctrl keys as SHIFT, GRPH and CTRL,
// Page Down as ROLL UP, End as HELP, Pause as STOP, SysRq (Print Screen) as COPY, F11-F15
// as vf·1-vf·5 and keypad Enter as RETURN.

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "host/keys/held/stand_in_keys.h"
#include "machine/key_codes.h"

namespace tarv::host::keys::evdev {

// Key codes 0 to KEY_MAX (0x2FF) as EVIOCGKEY answers them: bit k of byte k/8.
inline constexpr std::size_t kKeyBitmapBytes = 0x300 / 8;
using KeyBitmap = std::array<std::uint8_t, kKeyBitmapBytes>;

std::optional<machine::KeyCode> pc98KeyForEvdev(unsigned keyCode);

// The PC-9801 keys of an EVIOCGKEY answer, added to `groups`.
void addGroupsFromKeyBitmap(std::span<const std::uint8_t, kKeyBitmapBytes> held, held::KeyGroups& groups);

}  // namespace tarv::host::keys::evdev
