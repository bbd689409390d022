#pragma once
// What turns a host key into the PC-9801 keys to store: `pc98`, a PC-9801 keyboard laid over
// the host's, or one emulator's table (emulator_keymaps.h), which plays for each host key the
// PC-9801 keys that emulator sends the game for it, or none. Pure: a keymap reads nothing but
// the key and its state, and is made once, before the run.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "keymap/host_key.h"
#include "machine/key_codes.h"

namespace tarv::keymap {

// The PC-9801 keys one host key plays: none, one, or (a player's own mapping) a few pressed
// together, in the order they go down.
class Pc98Keys {
 public:
  static constexpr std::size_t kMax = 3;

  Pc98Keys() = default;
  static Pc98Keys of(machine::KeyCode code) {
    Pc98Keys keys;
    keys.add(code);
    return keys;
  }
  // A code beyond the matrix (kNone), one already there, or one more than kMax is left out.
  void add(machine::KeyCode code) {
    if (code >= 0x80 || count_ == kMax || contains(code)) return;
    codes_[count_++] = code;
  }
  bool contains(machine::KeyCode code) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (codes_[i] == code) return true;
    }
    return false;
  }
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  const machine::KeyCode* begin() const { return codes_.data(); }
  const machine::KeyCode* end() const { return codes_.data() + count_; }
  // The key that goes down last, the one a keystroke stores its bytes with; kNone for none.
  machine::KeyCode last() const { return count_ == 0 ? machine::key::kNone : codes_[count_ - 1]; }

  friend bool operator==(const Pc98Keys& a, const Pc98Keys& b) {
    if (a.count_ != b.count_) return false;
    for (std::size_t i = 0; i < a.count_; ++i) {
      if (a.codes_[i] != b.codes_[i]) return false;
    }
    return true;
  }

 private:
  std::array<machine::KeyCode, kMax> codes_{};
  std::uint8_t count_ = 0;
};

class Keymap {
 public:
  virtual ~Keymap() = default;
  // As --emulator names it: "pc98", "np2kai", ...
  virtual std::string_view name() const = 0;
  // The PC-9801 keys played for `key` in `state`; none when the keymap plays none for it.
  virtual Pc98Keys pc98KeysFor(const HostKey& key, const HostKeyState& state) const = 0;
  // The one key played, or the last of several; machine::key::kNone when none is.
  machine::KeyCode pc98KeyFor(const HostKey& key, const HostKeyState& state) const {
    return pc98KeysFor(key, state).last();
  }
};

// A PC-9801 keyboard laid over the host's: a key that types a sign or a letter plays the
// PC-9801 key with that legend unshifted (where a US layout types `=`, `'` and `` ` `` on
// keys JIS gives other signs, the PC-9801 key in that place: ^, : and @; a sign no PC-9801
// key types unshifted, the key that types it with SHIFT); a key the layout names plays the
// PC-9801 key of that name (Henkan XFER, End HELP, F11 vf·1, the keypad its own keys, Alt
// GRPH); and a key whose symbol is unknown, or a letter of another script, the PC-9801 key
// in its place on a Japanese keyboard.
const Keymap& pc98Keymap();

// The PC-9801 key in each place of a Japanese keyboard (KEY_LEFTBRACE is @, KEY_RO ro,
// KEY_YEN ¥, KEY_HENKAN XFER), and on a US one the keys it has too (KEY_GRAVE is the
// Zenkaku/Hankaku key's place, which is none); kNone for none.
machine::KeyCode pc98KeyInPlace(Place place);
// The first place of `code` there; nothing for a key no place has (vf·4, STOP's own key is
// Pause's place, and so on).
std::optional<Place> placeOfPc98Key(machine::KeyCode code);

}  // namespace tarv::keymap
