#pragma once
// How the terminal's keys become PC-9801 keys under the keymap chosen for the run
// (keymap/keymap.h): the console bytes a key stores are what host_key_map.h says, and the
// PC-9801 key it holds on the matrix is the one the keymap plays for the host key it came
// from (event_host_key.h), as the player's emulator would send it. A host key the keymap plays
// none for is no key at all: it stores nothing and holds nothing, and is noted for the end of
// the run. Text that has no key of its own (an input method's Japanese) and Ctrl+C, the STOP
// key a terminal has no other way to send, are played as they are.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/keys/host_key_event.h"
#include "host/keys/host_key_map.h"
#include "keymap/host_layout.h"
#include "keymap/keymap.h"
#include "machine/key_codes.h"

namespace tarv::host::keys {

// A modifier bit of a played key (a host Shift, Alt or Ctrl key held with it, as the
// shift-status bit SHIFT, GRPH or CTRL), with the PC-9801 key the keymap plays for the left
// one of those host keys (kNone: none), in the order a PC-9801 keyboard sends them down.
struct ModifierKey {
  std::uint8_t bit;
  machine::KeyCode code;
};
using ModifierKeys = std::array<ModifierKey, 3>;
inline constexpr ModifierKeys kPc98ModifierKeys{{
    {machine::shift::kShift, machine::key::kShift},
    {machine::shift::kGrph, machine::key::kGrph},
    {machine::shift::kCtrl, machine::key::kCtrl},
}};

// The host keys pressed that the keymap plays none for, each once, oldest first (at most
// kKept), for the end of the run.
class UnplayedKeys {
 public:
  static constexpr std::size_t kKept = 8;
  void note(const keymap::HostKey& key);
  std::span<const keymap::HostKey> keys() const { return keys_; }

 private:
  std::vector<keymap::HostKey> keys_;
};

class KeyPlayer {
 public:
  enum class Matrix : std::uint8_t {
    // The matrix holds the keymap's keys: it is what the tool senses (the keyboard
    // protocol's reports, the bytes alone).
    Keymapped,
    // The matrix holds the keys the bytes prove on the JIS layout, as the stand-ins of a
    // source that reads the real keyboard and plays its keys through the keymap itself
    // (x11, evdev). Keys the keymap plays none for are left out all the same.
    JisReading,
  };

  KeyPlayer();  // pc98, on the us layout

  // All three outlive the player; `unplayed` is where it notes the host keys the keymap plays
  // none for.
  void use(const keymap::Keymap& keymap, const keymap::HostLayout& layout, UnplayedKeys& unplayed);
  void setMatrix(Matrix matrix);

  const keymap::Keymap& keymap() const { return *keymap_; }
  const keymap::HostLayout& layout() const { return *layout_; }
  // The keys the modifier bits of a played key hold on the matrix.
  const ModifierKeys& modifierKeys() const { return modifierKeys_; }

  // What `event` plays; nothing when it plays no PC-9801 key. ASCII typed with no modifier,
  // most of what is typed and all but all of a paste, is looked up in a table made once.
  std::optional<PlayedKey> play(const HostKeyEvent& event) {
    if (event.key == HostKey::Character && event.modifiers == 0 && !event.reported &&
        event.character < plainAscii_.size()) {
      if (!plainAsciiMade_) makePlainAscii();
      return plainAscii_[event.character];
    }
    return playOther(event);
  }

 private:
  std::optional<PlayedKey> playOther(const HostKeyEvent& event);
  enum class Note : std::uint8_t { No, Unplayed };
  std::optional<PlayedKey> mapped(const HostKeyEvent& event, PlayedKey key, Note note);
  void refresh();
  void makePlainAscii();

  const keymap::Keymap* keymap_;
  const keymap::HostLayout* layout_;
  Matrix matrix_ = Matrix::Keymapped;
  ModifierKeys modifierKeys_ = kPc98ModifierKeys;
  // Made at the first key played: the player is told its keymap, layout and matrix after it
  // is made, and the first frame goes out sooner without it.
  std::array<std::optional<PlayedKey>, 0x80> plainAscii_{};
  bool plainAsciiMade_ = false;
  UnplayedKeys ownUnplayed_;  // until told where
  UnplayedKeys* unplayed_ = &ownUnplayed_;
};

}  // namespace tarv::host::keys
