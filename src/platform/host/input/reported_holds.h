#pragma once
// Held keys for a terminal that reports every key's press and release (the kitty keyboard
// protocol): a key is down on the PC-9801's matrix from its press to its release, exactly.
// Several host keys may play one PC-9801 key (left and right SHIFT, Enter and keypad Enter);
// that key goes up when the last of them does.
//
// A release is never applied while the tool may still sense for a keystroke it has not
// moved past: it waits until every byte stored before it arrived has been taken from the
// key buffer, and then for the next pollKey's pump (or, when nothing was taken since the last
// one, for any pump). So a quick tap whose press and release come in one read still senses
// as held right after its key string is taken, and a release never overtakes an earlier one.
//
// Text that arrives as text (an input method's characters, pasted bytes) carries no release:
// it is held like a tap, together with the modifiers its characters prove, until the tool
// has moved past it. A modifier that a report proves held but whose own press was never
// reported (it went down before the protocol was on) is held the same way with its key.

#include <array>
#include <cstdint>
#include <optional>

#include "platform/host/input/hold_tracker.h"

namespace tarv::host {

class ReportedHolds : public HoldTracker {
 public:
  static constexpr std::size_t kMaxHolds = 32;

  // A key played with no host key to follow: held as a tap.
  void played(const PlayedKey& key, KeyEventType type, machine::KeyboardSide& keyboard) override;
  void playedEvent(const HostKeyEvent& event, const PlayedKey& key, machine::KeyboardSide& keyboard) override;
  void pump(platform::Host::PumpPoint where, machine::KeyboardSide& keyboard) override;
  void releaseAll(machine::KeyboardSide& keyboard) override;

 private:
  enum class Origin : std::uint8_t {
    Reported,  // a reported host key: up at its reported release
    Tap,       // text, or a modifier its characters prove: up once the tool moved past it
    Proven,    // a modifier a report proves held: up once the tool moved past that key
  };
  struct Hold {
    Origin origin = Origin::Tap;
    HostKey key = HostKey::Character;  // Reported: which host key
    char32_t character = 0;
    machine::KeyCode code = machine::key::kNone;  // the PC-9801 key it holds
    // Set once its release is due: the key buffer's taken count the release waits for.
    std::optional<std::uint64_t> releaseAt;
  };

  Hold* find(Origin origin, HostKey key, char32_t character, machine::KeyCode code);
  Hold& add(const Hold& hold, machine::KeyboardSide& keyboard);
  // Presses the modifiers `modifiers` names that are not down yet, as holds of `origin`.
  void pressModifiers(std::uint8_t modifiers, Origin origin, machine::KeyboardSide& keyboard);
  // The release target for a release that arrives now: everything stored so far taken.
  std::uint64_t releaseTarget(const machine::KeyboardSide& keyboard);
  void dueAfterStored(Origin origin, machine::KeyboardSide& keyboard);
  void applyReleases(std::uint64_t taken, machine::KeyboardSide& keyboard);
  void remove(std::size_t index, machine::KeyboardSide& keyboard);
  void releaseIfFree(machine::KeyCode code, machine::KeyboardSide& keyboard);

  std::array<Hold, kMaxHolds> holds_{};
  std::size_t count_ = 0;
  std::uint64_t lastTarget_ = 0;
  // The key buffer's taken count at the last pollKey pump: what the tool has moved past.
  std::uint64_t takenAtPollPump_ = 0;
};

}  // namespace tarv::host
