/*
 * Looks through the 0x80 key codes for one whose bit is set in its group, passing over the
 * modifier keys.
 */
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

}  // namespace tarv::host::keys::held
