#pragma once
// How a source that reads the real keyboard (the X server's keymap, the input devices) meets
// the keys the terminal's bytes prove (the machine's matrix, as inferred_holds.h presses
// them). The real keyboard decides what is held: a modifier counts only while it is really
// down, and a key it holds that sent the keystroke's bytes is that keystroke's key, whatever
// key the bytes name. The bytes stand in only for a key that is up again by the time the tool
// senses (a quick tap): that key alone, never the modifiers they prove, which the JIS layout
// reads into a character (`*` is SHIFT+`:` there) and no real keyboard needs to have held.

#include <array>
#include <cstdint>
#include <optional>

#include "keymap/host_layout.h"
#include "keymap/jis_key_layout.h"
#include "keymap/keymap.h"
#include "machine/key_codes.h"
#include "machine/key_matrix.h"

namespace tarv::host::keys::held {

// The masks of key groups 0-15.
using KeyGroups = std::array<std::uint8_t, 16>;

inline void addKey(KeyGroups& groups, machine::KeyCode code) {
  if (code < 0x80) groups[static_cast<std::size_t>(machine::groupOf(code))] |= machine::bitOf(code);
}

// A key the terminal's bytes prove held, other than a modifier key: its code and, for a key
// that types a character (a main key, a keypad key), the character the bytes typed with it
// (its SHIFT character where the bytes prove SHIFT too).
struct TypedKey {
  machine::KeyCode code = machine::key::kNone;
  std::optional<std::uint8_t> character;
};

// The keys of the shift-status byte: SHIFT, CAPS, カナ, GRPH, CTRL.
constexpr bool isModifierKey(machine::KeyCode code) {
  return code >= machine::key::kShift && code <= machine::key::kCtrl;
}

// Whether `groups` holds a key other than the modifier keys.
bool holdsAnyKey(const KeyGroups& groups);

// Calls f with each key of `bytes` other than the modifier keys, with the character it typed:
// the terminal input read each character into the JIS key that types it, so that key types
// it again, with SHIFT where the bytes prove SHIFT.
template <typename F>
void forEachTypedKey(const machine::KeyMatrix& bytes, F&& f) {
  const bool shifted = bytes.isHeld(machine::key::kShift);
  for (int c = 0; c < 0x80; ++c) {
    const auto code = static_cast<machine::KeyCode>(c);
    if (isModifierKey(code) || !bytes.isHeld(code)) continue;
    f(TypedKey{code, keymap::jisCharacterOf(code, shifted)});
  }
}

// The key `keymap` plays for the keystroke whose bytes prove `key`, for a source that knows
// no layout of its own: the key of `layout` that types its character, or for a key that types
// none, the key in the JIS key's place.
machine::KeyCode standInOnLayout(const TypedKey& key, const keymap::Keymap& keymap, const keymap::HostLayout& layout);

// What a source that reads the real keyboard senses for group g: what it holds (`real`), and
// for each key of `bytes` that `sentByHeldKey` says no key held now sent, the key
// `standInFor` names for it. Groups outside 0-15 hold nothing.
template <typename SentByHeldKey, typename StandInFor>
std::uint8_t groupWithStandIns(const KeyGroups& real, const machine::KeyMatrix& bytes, int group,
                               SentByHeldKey sentByHeldKey, StandInFor standInFor) {
  if (group < 0 || group >= static_cast<int>(real.size())) return 0;
  std::uint8_t mask = real[static_cast<std::size_t>(group)];
  forEachTypedKey(bytes, [&](const TypedKey& key) {
    if (sentByHeldKey(key)) return;
    const machine::KeyCode standIn = standInFor(key);
    if (standIn < 0x80 && machine::groupOf(standIn) == group) mask |= machine::bitOf(standIn);
  });
  return mask;
}

}  // namespace tarv::host::keys::held
