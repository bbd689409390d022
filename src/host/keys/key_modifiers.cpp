#include "host/keys/key_modifiers.h"

namespace tarv::host::keys {

namespace {
constexpr std::uint32_t kKittyMeta = 32;
constexpr std::uint32_t kKittyCapsLock = 64;
constexpr std::uint32_t kKittyNumLock = 128;
}  // namespace

std::optional<KeyModifiers> keyModifiersAt(const ControlSequence& s, std::size_t index, ModifierBits bits) {
  KeyModifiers m;
  const std::uint32_t parameter = s.parameter(index, 0, 1);
  if (parameter > 1) {
    const std::uint32_t sent = parameter - 1;
    m.bits = static_cast<std::uint8_t>(sent & modifier::kAll);
    if (bits == ModifierBits::Kitty) {
      if (sent & kKittyMeta) m.bits |= modifier::kAlt;
      if (sent & kKittyCapsLock) m.bits |= modifier::kCapsLock;
      if (sent & kKittyNumLock) m.bits |= modifier::kNumLock;
    }
  }
  switch (s.parameter(index, 1, 1)) {
    case 1: break;
    case 2: m.type = KeyEventType::Repeat; break;
    case 3: m.type = KeyEventType::Release; break;
    default: return std::nullopt;
  }
  return m;
}

}  // namespace tarv::host::keys
