#pragma once
// What turns a host key into the PC-9801 key to store: `pc98`, a PC-9801 keyboard laid over
// the host's, or one emulator's table (emulator_keymaps.h), which plays for each host key
// the PC-9801 key that emulator sends the game for it, or none. Pure: a keymap reads
// nothing but the key and its state, and is made once, before the run.

#include <optional>
#include <string_view>

#include "keymap/host_key.h"
#include "machine/key_codes.h"

namespace tarv::keymap {

class Keymap {
 public:
  virtual ~Keymap() = default;
  // As --emulator names it: "pc98", "np2kai", ...
  virtual std::string_view name() const = 0;
  // The PC-9801 key played for `key` in `state`; machine::key::kNone when none is.
  virtual machine::KeyCode pc98KeyFor(const HostKey& key, const HostKeyState& state) const = 0;
};

// A PC-9801 keyboard laid over the host's: a key that types a sign or a letter plays the
// PC-9801 key with that legend unshifted (where a US layout types `=`, `'` and `` ` `` on
// keys JIS gives other signs, the PC-9801 key in that place: ^, : and @; a sign no PC-9801
// key types unshifted, the key that types it with SHIFT); a key the layout
// names plays the PC-9801 key of that name (Henkan XFER, End HELP, F11 vf·1, the keypad its
// own keys, Alt GRPH); and a key whose symbol is unknown, or a letter of another script,
// the PC-9801 key in its place on a Japanese keyboard.
const Keymap& pc98Keymap();

// The PC-9801 key in each place of a Japanese keyboard (KEY_LEFTBRACE is @, KEY_RO ro,
// KEY_YEN ¥, KEY_HENKAN XFER), and on a US one the keys it has too (KEY_GRAVE is the
// Zenkaku/Hankaku key's place, which is none); kNone for none.
machine::KeyCode pc98KeyInPlace(Place place);
// The first place of `code` there; nothing for a key no place has (vf·4, STOP's own key is
// Pause's place, and so on).
std::optional<Place> placeOfPc98Key(machine::KeyCode code);

}  // namespace tarv::keymap
