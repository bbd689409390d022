#pragma once
// Which PC-9801 key each host key plays, with the modifier keys its report proves held and
// the bytes the PC-9801 console puts in its key buffer for that press. docs/host-keys.md
// has the whole table.

#include <array>
#include <cstdint>
#include <optional>

#include "host/keys/host_key_event.h"
#include "machine/keystroke.h"

namespace tarv::host::keys {

struct PlayedKey {
  // The key's press with its console bytes. key::kNone for text that has no key of its own
  // (Japanese from an input method): only its bytes arrive.
  machine::Keystroke press;
  // The modifier keys held with it, as shift-status bits (SHIFT, GRPH, CTRL).
  std::uint8_t modifiers = 0;
  // Keys the keymap plays along with it for the one host key (a player's own mapping may give
  // one key several), down before it and up with it.
  std::array<machine::KeyCode, 2> alsoHeld{};
  std::uint8_t alsoHeldCount = 0;
};

// The PC-9801 key `event` plays on the JIS layout, with its console bytes; nothing when it
// plays none (a character with no Shift-JIS form, a host key the PC-9801 lacks). The keymap
// of the run then says which key it holds (key_player.h).
std::optional<PlayedKey> playHostKey(const HostKeyEvent& event);

// The modifier keys host modifier bits (modifier::kShift, kAlt, kCtrl) hold, as shift-status
// bits: SHIFT, GRPH, CTRL.
std::uint8_t modifierKeysOf(std::uint8_t hostModifiers);

}  // namespace tarv::host::keys
