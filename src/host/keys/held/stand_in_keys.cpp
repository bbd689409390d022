#include "host/keys/held/stand_in_keys.h"

namespace tarv::host::keys::held {

bool holdsAnyKey(const KeyGroups& groups) {
  for (int c = 0; c < 0x80; ++c) {
    const auto code = static_cast<machine::KeyCode>(c);
    if (!isModifierKey(code) && (groups[static_cast<std::size_t>(machine::groupOf(code))] & machine::bitOf(code))) {
      return true;
    }
  }
  return false;
}

machine::KeyCode standInOnLayout(const TypedKey& key, const keymap::Keymap& keymap, const keymap::HostLayout& layout) {
  if (key.character) {
    const std::optional<keymap::TypedOn> typed = layout.keyTyping(*key.character);
    if (!typed) return key.code;
    keymap::HostKeyState state;
    state.shift = typed->shifted;
    return keymap.pc98KeyFor(typed->key, state);
  }
  const std::optional<keymap::Place> place = keymap::placeOfPc98Key(key.code);
  if (!place) return key.code;
  return keymap.pc98KeyFor(layout.keyAt(*place), keymap::HostKeyState{});
}

}  // namespace tarv::host::keys::held
