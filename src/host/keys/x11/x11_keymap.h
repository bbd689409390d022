#pragma once
// An X server's keyboard mapping as the X11 source reads it, once at start: the PC-9801 key
// each keycode plays (x11_keysyms.h), and what a terminal sends for each of its keysyms, so
// that the key a keystroke's bytes prove can be matched with the keys X holds at the sense.
//
// X names a key by its keysyms, the terminal's bytes by the character they type, read on the
// JIS layout. On a US layout the `=` key types `=`, which JIS types with SHIFT on the `-` key:
// X holds the `=` key, and it plays the ^ key standing in its place. So the bytes' key is
// matched with X's by what was typed: a held keycode that types the bytes' character (at any
// of its levels) sent them, and for a quick tap, up before the sense, the key X names for that
// character stands in.

#include <array>
#include <cstdint>
#include <span>

#include "host/keys/held/stand_in_keys.h"
#include "host/keys/x11/x11_keysyms.h"
#include "machine/key_codes.h"

namespace tarv::host::keys::x11 {

// The PC-9801 key of each X keycode 0-255; key::kNone where it plays none.
using KeycodeTable = std::array<machine::KeyCode, 256>;
// An XQueryKeymap answer: bit k of byte k/8 set while keycode k is down.
using KeymapBits = std::array<char, 32>;

// The table for a keyboard mapping as XGetKeyboardMapping gives it: `perKeycode` keysyms
// for each keycode from `minKeycode` on.
KeycodeTable keycodeTableFrom(std::span<const KeySym> keysyms, int minKeycode, int perKeycode);

class X11Keymap {
 public:
  // Keysyms kept of each keycode: its levels in X's order (plain, shifted, then the other
  // groups and levels), enough for every layout's characters.
  static constexpr std::size_t kKeysymsKept = 8;

  X11Keymap() { keys_.fill(machine::key::kNone); }
  X11Keymap(std::span<const KeySym> keysyms, int minKeycode, int perKeycode);

  const KeycodeTable& keys() const { return keys_; }
  // Every group X holds, as PC-9801 keys.
  held::KeyGroups held(const KeymapBits& keymap) const;
  // A keycode down in `keymap` that plays a PC-9801 key sent `key`'s bytes: it types the
  // character they typed, or, for a key that types none, sends that key.
  bool sentByHeldKey(const held::TypedKey& key, const KeymapBits& keymap) const;
  // The key X names for the keystroke whose bytes prove `key`, once it is up: the key whose
  // keycode types that character first in X's order (plain before shifted, the lower keycode
  // first), or the bytes' own key where that is one of the keys that type it. `key`'s own
  // code when it types no character or no keycode types it.
  machine::KeyCode standInFor(const held::TypedKey& key) const;

 private:
  bool sends(std::size_t keycode, const held::TypedKey& key) const;

  KeycodeTable keys_;
  std::array<std::array<TerminalSends, kKeysymsKept>, 256> sends_{};
};

}  // namespace tarv::host::keys::x11
