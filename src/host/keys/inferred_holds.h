#pragma once
// Held keys for a terminal that reports no releases: a keystroke's key and the modifier keys
// its bytes prove (SHIFT for a capital or a shifted sign, CTRL for a control character, GRPH
// for an ESC-prefixed key, any of them from a modifier parameter) are held from its press
// until the next keystroke's. So when the tool takes a key string and senses the key groups
// at once, it finds what a PC-9801 would have shown for that key typed the usual way: the
// key, and the modifiers held with it.
//
// Each keystroke goes out in the order a PC-9801 keyboard sends it: the previous keystroke's
// keys go up, the modifiers go down (SHIFT, GRPH, CTRL), then the key goes down with its
// bytes. A modifier the keymap plays no key for holds nothing.

#include <array>
#include <cstdint>

#include "host/keys/hold_tracker.h"

namespace tarv::host::keys {

class InferredHolds final : public HoldTracker {
 public:
  // `modifiers`: the keys the modifier bits hold (the player's, which outlives this).
  explicit InferredHolds(const ModifierKeys& modifiers) : modifiers_(modifiers) {}

  void played(const PlayedKey& key, KeyEventType type, KeystrokePacer& keystrokes) override;
  // Every key typed on a plain terminal comes this way: one call, not two.
  void playedEvent(const HostKeyEvent& event, const PlayedKey& key, KeystrokePacer& keystrokes) override {
    played(key, event.type, keystrokes);
  }
  void releaseAll(KeystrokePacer& keystrokes) override;

 private:
  // The key goes up before the modifiers that were held with it.
  void releaseHeld(KeystrokePacer& keystrokes) {
    while (heldCount_ > 0) keystrokes.arrive(machine::Keystroke::release(held_[--heldCount_]));
  }
  void pressModifiers(std::uint8_t modifiers, KeystrokePacer& keystrokes);

  const ModifierKeys& modifiers_;
  // The key codes this tracker holds: the modifiers in press order, the keys played along
  // with the key, then the key.
  std::array<machine::KeyCode, 6> held_{};
  std::size_t heldCount_ = 0;
};

}  // namespace tarv::host::keys
