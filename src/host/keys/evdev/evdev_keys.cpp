#include "host/keys/evdev/evdev_keys.h"

#include "keymap/places.h"

namespace tarv::host::keys::evdev {

void addGroupsFromKeyBitmap(std::span<const std::uint8_t, kKeyBitmapBytes> held, const keymap::Keymap& keymap,
                            const keymap::HostLayout& layout, held::KeyGroups& groups) {
  const auto down = [&held](keymap::Place p) { return (held[p / 8] & (1u << (p % 8))) != 0; };
  keymap::HostKeyState state;
  state.shift = down(keymap::place::kLeftShift) || down(keymap::place::kRightShift);
  for (std::size_t byte = 0; byte < held.size(); ++byte) {
    if (held[byte] == 0) continue;
    for (unsigned bit = 0; bit < 8; ++bit) {
      const auto p = static_cast<keymap::Place>(byte * 8 + bit);
      if (p == keymap::kUnknownPlace || !down(p)) continue;
      for (const machine::KeyCode code : keymap.pc98KeysFor(layout.keyAt(p), state)) held::addKey(groups, code);
    }
  }
}

}  // namespace tarv::host::keys::evdev
