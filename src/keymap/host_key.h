#pragma once
// A key of the host's keyboard as a held-key source describes it: its place on the keyboard
// (the Linux input key it is, whichever layout is on) and the symbols the layout gives it
// (X keysyms, unshifted and shifted), each as far as the source can know them. A keymap turns
// it into the PC-9801 key to store (keymap.h); nothing here decides about PC-9801 keys.

#include <cstdint>

namespace tarv::keymap {

// A Linux input key code (KEY_* of linux/input-event-codes.h): the key's place. The USB HID
// usage, an SDL scancode and an X keycode (less 8) name the same places.
using Place = std::uint16_t;
// An X keysym: what the layout makes the key type or name.
using Keysym = std::uint32_t;

inline constexpr Place kUnknownPlace = 0;  // KEY_RESERVED
inline constexpr Keysym kNoSymbol = 0;     // X's NoSymbol
// Places 0 to KEY_MAX, as EVIOCGKEY and X keycodes (up to 255 - 8) reach them.
inline constexpr std::size_t kPlaceCount = 0x300;

struct HostKey {
  Place place = kUnknownPlace;
  Keysym symbol = kNoSymbol;         // unshifted: the layout's first level, group 1
  Keysym shiftedSymbol = kNoSymbol;  // the second level: with Shift, or a keypad key with Num Lock on

  friend bool operator==(const HostKey&, const HostKey&) = default;
};

// What changes the symbol a key types: Shift held, Num Lock on.
struct HostKeyState {
  bool shift = false;
  bool numLock = true;

  friend bool operator==(const HostKeyState&, const HostKeyState&) = default;
};

}  // namespace tarv::keymap
