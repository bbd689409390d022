#pragma once
// The keys a Linux input device holds (EVIOCGKEY), played through the run's keymap: each
// key code is the place of a key (keymap/host_key.h), with the symbols the host layout gives
// it, since a device says nothing of the layout.

#include <array>
#include <cstdint>
#include <span>

#include "host/keys/held/stand_in_keys.h"
#include "keymap/host_layout.h"
#include "keymap/keymap.h"
#include "machine/key_codes.h"

namespace tarv::host::keys::evdev {

// Key codes 0 to KEY_MAX (0x2FF) as EVIOCGKEY answers them: bit k of byte k/8.
inline constexpr std::size_t kKeyBitmapBytes = 0x300 / 8;
using KeyBitmap = std::array<std::uint8_t, kKeyBitmapBytes>;

// The PC-9801 keys of an EVIOCGKEY answer, as `keymap` plays its places on `layout`, added
// to `groups`.
void addGroupsFromKeyBitmap(std::span<const std::uint8_t, kKeyBitmapBytes> held, const keymap::Keymap& keymap,
                            const keymap::HostLayout& layout, held::KeyGroups& groups);

}  // namespace tarv::host::keys::evdev
