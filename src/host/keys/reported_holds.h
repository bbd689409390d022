#pragma once
// Held keys for a terminal that reports every key's press and release (the kitty keyboard
// protocol): a key is down on the PC-9801's matrix from its press to its release, exactly.
// Several host keys may play one PC-9801 key (left and right SHIFT, Enter and keypad Enter);
// that key goes up when the last of them does.
//
// The makes and breaks go out in the order the terminal reported them, and the pacer hands
// each to the keyboard side only once the tool has moved past the keys before it: a quick tap
// whose press and release come in one read still senses as held right after its key string
// is taken, and a key reported after it is not yet down.
//
// A modifier counts only when the terminal reports it held: its own press, or the modifier
// bits of a key's report. A modifier whose bit a report carries but whose own press was never
// reported (it went down before the protocol was on) goes down before that key and up right
// after it. What the JIS layout would need for a character (SHIFT for `"`, as a layout that
// types it unshifted reports it) counts for nothing by itself. Text that arrives as text (an
// input method's characters, pasted bytes) carries no release: its key goes down and up again
// right after, as a tap, with no modifier.

#include <array>
#include <cstdint>

#include "host/keys/hold_tracker.h"

namespace tarv::host::keys {

class ReportedHolds : public HoldTracker {
 public:
  static constexpr std::size_t kMaxHolds = 32;

  // `modifiers`: the keys the modifier bits hold (the player's, which outlives this).
  explicit ReportedHolds(const ModifierKeys& modifiers) : modifiers_(modifiers) {}

  // A key played with no host key to follow: a tap.
  void played(const PlayedKey& key, KeyEventType type, KeystrokePacer& keystrokes) override;
  void playedEvent(const HostKeyEvent& event, const PlayedKey& key, KeystrokePacer& keystrokes) override;
  void releaseAll(KeystrokePacer& keystrokes) override;

 private:
  // A reported host key that is down, and the PC-9801 key it holds.
  struct Hold {
    HostKey key = HostKey::Character;
    char32_t character = 0;
    machine::KeyCode code = machine::key::kNone;
    // Keys the keymap plays along with it for this host key.
    std::array<machine::KeyCode, 2> alsoHeld{};
    std::uint8_t alsoHeldCount = 0;
  };

  Hold* find(HostKey key, char32_t character);
  bool holds(machine::KeyCode code) const;
  // A reported host key of modifier bit `bit` is down (left or right Shift for SHIFT).
  bool holdsHostModifier(std::uint8_t bit) const;
  void add(const Hold& hold, KeystrokePacer& keystrokes);
  void remove(std::size_t index, KeystrokePacer& keystrokes);
  // The keys of `modifiers` that no reported key holds go down; returns them, so they go
  // up again once the key they came with is down.
  std::uint8_t pressUnheldModifiers(std::uint8_t modifiers, KeystrokePacer& keystrokes);
  void releaseModifiers(std::uint8_t modifiers, KeystrokePacer& keystrokes);
  void releaseIfFree(machine::KeyCode code, KeystrokePacer& keystrokes);
  void releaseHold(const Hold& hold, KeystrokePacer& keystrokes);

  const ModifierKeys& modifiers_;
  std::array<Hold, kMaxHolds> holds_{};
  std::size_t count_ = 0;
};

}  // namespace tarv::host::keys
