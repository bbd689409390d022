#pragma once
// An X server's keyboard mapping as the X11 source reads it, once at start: each keycode as
// the host key it is (its place, keycode less 8, with the keysyms X gives it), played through
// the run's keymap at the sense; the host layout it makes, for the terminal's bytes; and what
// a terminal sends for each of its keysyms, so that the key a keystroke's bytes prove can be
// matched with the keys X holds at the sense.
//
// X names a key by its keysyms, the terminal's bytes by the character they type, read on the
// JIS layout. On a US layout the `=` key types `=`, which JIS types with SHIFT on the `-` key:
// X holds the `=` key, and the keymap plays for it the key standing in its place. So the bytes'
// key is matched with X's by what was typed: a held keycode that types the bytes' character
// (at any of its levels) sent them, and for a quick tap, up before the sense, the keycode that
// types that character stands in, played through the keymap.

#include <array>
#include <cstdint>
#include <span>

#include "host/keys/held/stand_in_keys.h"
#include "host/keys/x11/x11_keysyms.h"
#include "keymap/host_layout.h"
#include "keymap/keymap.h"
#include "machine/key_codes.h"

namespace tarv::host::keys::x11 {

// An XQueryKeymap answer: bit k of byte k/8 set while keycode k is down.
using KeymapBits = std::array<char, 32>;

class X11Keymap {
 public:
  // Keysyms kept of each keycode: its levels in X's order (plain, shifted, then the other
  // groups and levels), enough for every layout's characters.
  static constexpr std::size_t kKeysymsKept = 8;

  // A mapping as XGetKeyboardMapping gives it: `perKeycode` keysyms for each keycode from
  // `minKeycode` on. `keymap` outlives this.
  X11Keymap(std::span<const KeySym> keysyms, int minKeycode, int perKeycode, const keymap::Keymap& keymap);
  explicit X11Keymap(const keymap::Keymap& keymap) : keymap_(&keymap) {}

  // The keycodes the keymap plays a PC-9801 key for, with nothing held.
  int mappedKeycodes() const;
  // The PC-9801 key of `keycode` with nothing held; kNone for none.
  machine::KeyCode keyOf(std::size_t keycode) const;
  // Every group X holds, as the keymap plays the keys.
  held::KeyGroups held(const KeymapBits& keymap) const;
  // A keycode down in `keymap` sent `key`'s bytes: it types the character they typed, or,
  // for a key that types none, sends that key.
  bool sentByHeldKey(const held::TypedKey& key, const KeymapBits& keymap) const;
  // The key the keymap plays for the keystroke whose bytes prove `key`, once it is up: that of
  // the keycode that types that character first in X's order (plain before shifted, the lower
  // keycode first), or sends that key; `key`'s own code when no keycode does.
  machine::KeyCode standInFor(const held::TypedKey& key) const;
  // The layout X gives the places, for what the terminal types.
  keymap::HostLayout layout() const;

 private:
  bool sends(std::size_t keycode, const held::TypedKey& key) const;
  keymap::HostKeyState stateOf(const KeymapBits& keymap) const;

  const keymap::Keymap* keymap_;
  std::array<keymap::HostKey, 256> hostKeys_{};
  std::array<std::array<TerminalSends, kKeysymsKept>, 256> sends_{};
};

}  // namespace tarv::host::keys::x11
