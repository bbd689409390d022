#include "host/keys/x11/x11_keymap.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "keymap/keysyms.h"

namespace tarv::host::keys::x11 {

namespace {

// X keycodes are the places' Linux input key codes plus 8 (X's evdev rules).
constexpr std::size_t kFirstPlaceKeycode = 8;

bool isDown(const KeymapBits& keymap, std::size_t keycode) {
  return (static_cast<unsigned char>(keymap[keycode / 8]) & (1u << (keycode % 8))) != 0;
}

}  // namespace

X11Keymap::X11Keymap(std::span<const KeySym> keysyms, int minKeycode, int perKeycode, const keymap::Keymap& keymap)
    : keymap_(&keymap) {
  if (perKeycode <= 0 || minKeycode < 0) return;
  const auto per = static_cast<std::size_t>(perKeycode);
  const std::size_t kept = std::min(per, kKeysymsKept);
  for (std::size_t row = 0; row * per < keysyms.size(); ++row) {
    const std::size_t keycode = static_cast<std::size_t>(minKeycode) + row;
    if (keycode >= sends_.size()) break;
    const auto symbol = [&](std::size_t level) {
      return level < per && row * per + level < keysyms.size() ? keysyms[row * per + level] : KeySym{0};
    };
    // A keysym beyond 32 bits is no keysym X defines.
    const auto sym32 = [](KeySym s) { return s > 0xFFFFFFFFu ? keymap::kNoSymbol : static_cast<keymap::Keysym>(s); };
    if (keycode >= kFirstPlaceKeycode) {
      hostKeys_[keycode] = keymap::HostKey{static_cast<keymap::Place>(keycode - kFirstPlaceKeycode),
                                           sym32(symbol(0)), sym32(symbol(1))};
    }
    for (std::size_t level = 0; level < kept; ++level) sends_[keycode][level] = terminalSendsFor(symbol(level));
  }
}

machine::KeyCode X11Keymap::keyOf(std::size_t keycode) const {
  const keymap::HostKey& key = hostKeys_[keycode];
  if (key.symbol == keymap::kNoSymbol && key.shiftedSymbol == keymap::kNoSymbol) return machine::key::kNone;
  return keymap_->pc98KeyFor(key, keymap::HostKeyState{});
}

int X11Keymap::mappedKeycodes() const {
  int mapped = 0;
  for (std::size_t keycode = 0; keycode < hostKeys_.size(); ++keycode) mapped += keyOf(keycode) < 0x80 ? 1 : 0;
  return mapped;
}

keymap::HostKeyState X11Keymap::stateOf(const KeymapBits& keymap) const {
  keymap::HostKeyState state;
  for (std::size_t keycode = 0; keycode < hostKeys_.size(); ++keycode) {
    const keymap::Keysym sym = hostKeys_[keycode].symbol;
    if ((sym == keymap::keysym::kShiftL || sym == keymap::keysym::kShiftR) && isDown(keymap, keycode)) state.shift = true;
  }
  return state;
}

held::KeyGroups X11Keymap::held(const KeymapBits& keymap) const {
  held::KeyGroups groups{};
  const keymap::HostKeyState state = stateOf(keymap);
  for (std::size_t keycode = 0; keycode < hostKeys_.size(); ++keycode) {
    if (!isDown(keymap, keycode)) continue;
    const keymap::HostKey& key = hostKeys_[keycode];
    if (key.symbol == keymap::kNoSymbol && key.shiftedSymbol == keymap::kNoSymbol) continue;
    for (const machine::KeyCode code : keymap_->pc98KeysFor(key, state)) held::addKey(groups, code);
  }
  return groups;
}

bool X11Keymap::sends(std::size_t keycode, const held::TypedKey& key) const {
  return std::any_of(sends_[keycode].begin(), sends_[keycode].end(), [&key](const TerminalSends& s) {
    return key.character ? s.character == *key.character : s.key == key.code;
  });
}

bool X11Keymap::sentByHeldKey(const held::TypedKey& key, const KeymapBits& keymap) const {
  for (std::size_t keycode = 0; keycode < hostKeys_.size(); ++keycode) {
    if (isDown(keymap, keycode) && keyOf(keycode) < 0x80 && sends(keycode, key)) return true;
  }
  return false;
}

machine::KeyCode X11Keymap::standInFor(const held::TypedKey& key) const {
  std::optional<machine::KeyCode> first;
  for (std::size_t level = 0; level < kKeysymsKept; ++level) {
    for (std::size_t keycode = 0; keycode < hostKeys_.size(); ++keycode) {
      const TerminalSends& sent = sends_[keycode][level];
      const bool sendsIt = key.character ? sent.character == *key.character : sent.key == key.code;
      const machine::KeyCode code = keyOf(keycode);
      if (!sendsIt || code >= 0x80) continue;
      // Of the keycodes that type it, the bytes' own key where it is one (a Japanese layout's
      // ¥ key, not its ro key, for a backslash).
      if (keymap::pc98Keymap().pc98KeyFor(hostKeys_[keycode], keymap::HostKeyState{}) == key.code) return code;
      if (!first) first = code;
    }
  }
  return first.value_or(key.code);
}

keymap::HostLayout X11Keymap::layout() const {
  std::vector<keymap::LayoutKey> keys;
  for (const keymap::HostKey& key : hostKeys_) {
    if (key.symbol != keymap::kNoSymbol || key.shiftedSymbol != keymap::kNoSymbol) {
      keys.push_back({key.place, key.symbol, key.shiftedSymbol});
    }
  }
  return keymap::HostLayout("x11", keys);
}

}  // namespace tarv::host::keys::x11
