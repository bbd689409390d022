#pragma once
// The modifiers and the event type of a key's control sequence: its modifier parameter (1
// plus the sum of the modifier bits; 0 or empty means none) and the sub-parameter that the
// kitty keyboard protocol adds to it (1 press, 2 repeat, 3 release). Both key-report
// decoders read them here.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "host/keys/control_sequence.h"
#include "host/keys/host_key_event.h"

namespace tarv::host::keys {

struct KeyModifiers {
  std::uint8_t bits = 0;  // modifier::kShift, kAlt, kCtrl, kCapsLock, kNumLock
  KeyEventType type = KeyEventType::Press;
};

// Whose modifier bits the parameter counts. Xterm's: Shift 1, Alt 2, Ctrl 4 (Meta 8 and
// above say nothing this system plays). The kitty protocol's: the same, Meta 32 as Alt,
// Caps Lock 64 and Num Lock 128.
enum class ModifierBits : std::uint8_t { Xterm, Kitty };

// The modifiers of parameter `index`; nothing for an event type the protocol does not know.
std::optional<KeyModifiers> keyModifiersAt(const ControlSequence& s, std::size_t index, ModifierBits bits);

}  // namespace tarv::host::keys
