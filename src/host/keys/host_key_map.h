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
};

// The two halves of playHostKey: what each ASCII character typed with no modifier plays,
// made once, and what every other key plays.
using PlainAsciiKeys = std::array<std::optional<PlayedKey>, 0x80>;
PlainAsciiKeys makePlainAsciiKeys();
std::optional<PlayedKey> playOtherHostKey(const HostKeyEvent& event);

// The PC-9801 key `event` plays; nothing when it plays none (a character with no Shift-JIS
// form, a host key the PC-9801 lacks). ASCII typed with no modifier, most of what is typed
// and all but all of a paste, is looked up in a table here, inline.
inline std::optional<PlayedKey> playHostKey(const HostKeyEvent& event) {
  static const PlainAsciiKeys kPlainAscii = makePlainAsciiKeys();
  if (event.key == HostKey::Character && event.modifiers == 0 && !event.reported &&
      event.character < kPlainAscii.size()) {
    return kPlainAscii[event.character];
  }
  return playOtherHostKey(event);
}

// The modifier keys host modifier bits (modifier::kShift, kAlt, kCtrl) hold, as shift-status
// bits: SHIFT, GRPH, CTRL.
std::uint8_t modifierKeysOf(std::uint8_t hostModifiers);

}  // namespace tarv::host::keys
