/*
 * Reduces an X keyboard mapping to two tables indexed by keycode: the PC-9801 key each plays, and
 * what a terminal sends for its keysyms. With a keymap snapshot, the first tells which keys are
 * held and the second whether one of them sent a keystroke's bytes. The tables alone name the key
 * that stands in for a keystroke.
 */
#include "host/keys/x11/x11_keymap.h"

#include <algorithm>

namespace tarv::host::keys::x11 {

namespace {

bool isDown(const KeymapBits& keymap, std::size_t keycode) {
  return (static_cast<unsigned char>(keymap[keycode / 8]) & (1u << (keycode % 8))) != 0;
}

}  // namespace

KeycodeTable keycodeTableFrom(std::span<const KeySym> keysyms, int minKeycode, int perKeycode) {
  KeycodeTable table;
  table.fill(machine::key::kNone);
  if (perKeycode <= 0 || minKeycode < 0) return table;
  const auto per = static_cast<std::size_t>(perKeycode);
  // Keysyms lie in rows of per, one row a keycode. With minKeycode 8 and per 7, row 30 is keycode
  // 38, its plain keysym at index 210 and its shifted one at 211.
  for (std::size_t row = 0; row * per < keysyms.size(); ++row) {
    const std::size_t keycode = static_cast<std::size_t>(minKeycode) + row;
    if (keycode >= table.size()) break;
    const KeySym unshifted = keysyms[row * per];
    const KeySym shifted = per > 1 && row * per + 1 < keysyms.size() ? keysyms[row * per + 1] : 0;
    if (const auto code = pc98KeyForKeysyms(unshifted, shifted)) table[keycode] = *code;
  }
  return table;
}

X11Keymap::X11Keymap(std::span<const KeySym> keysyms, int minKeycode, int perKeycode)
    : keys_(keycodeTableFrom(keysyms, minKeycode, perKeycode)) {
  if (perKeycode <= 0 || minKeycode < 0) return;
  const auto per = static_cast<std::size_t>(perKeycode);
  const std::size_t kept = std::min(per, kKeysymsKept);
  for (std::size_t row = 0; row * per < keysyms.size(); ++row) {
    const std::size_t keycode = static_cast<std::size_t>(minKeycode) + row;
    if (keycode >= sends_.size()) break;
    // Only the levels read are cut to kept. The rows stay per apart: with 10 keysyms a keycode,
    // row 1 starts at 10, not at 8.
    for (std::size_t level = 0; level < kept && row * per + level < keysyms.size(); ++level) {
      sends_[keycode][level] = terminalSendsFor(keysyms[row * per + level]);
    }
  }
}

held::KeyGroups X11Keymap::held(const KeymapBits& keymap) const {
  held::KeyGroups groups{};
  for (std::size_t keycode = 0; keycode < keys_.size(); ++keycode) {
    if (isDown(keymap, keycode)) held::addKey(groups, keys_[keycode]);
  }
  return groups;
}

bool X11Keymap::sends(std::size_t keycode, const held::TypedKey& key) const {
  return std::any_of(sends_[keycode].begin(), sends_[keycode].end(), [&key](const TerminalSends& s) {
    return key.character ? s.character == *key.character : s.key == key.code;
  });
}

bool X11Keymap::sentByHeldKey(const held::TypedKey& key, const KeymapBits& keymap) const {
  for (std::size_t keycode = 0; keycode < keys_.size(); ++keycode) {
    if (keys_[keycode] < 0x80 && isDown(keymap, keycode) && sends(keycode, key)) return true;
  }
  return false;
}

machine::KeyCode X11Keymap::standInFor(const held::TypedKey& key) const {
  if (!key.character) return key.code;
  std::optional<machine::KeyCode> first;
  // With levels on the outside, a character typed plain on keycode 60 comes before the same one
  // shifted on keycode 20. Finding a first does not end the scan, as key.code may still turn up
  // later and wins over it.
  for (std::size_t level = 0; level < kKeysymsKept; ++level) {
    for (std::size_t keycode = 0; keycode < keys_.size(); ++keycode) {
      const machine::KeyCode code = keys_[keycode];
      if (code >= 0x80 || sends_[keycode][level].character != *key.character) continue;
      if (code == key.code) return code;
      if (!first) first = code;
    }
  }
  return first.value_or(key.code);
}

}  // namespace tarv::host::keys::x11
