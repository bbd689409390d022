#include "host/keys/inferred_holds.h"

namespace tarv::host::keys {

void InferredHolds::played(const PlayedKey& key, KeyEventType type, KeystrokePacer& keystrokes) {
  // A release says nothing a legacy terminal could: the next keystroke ends the hold.
  if (type == KeyEventType::Release) return;
  releaseHeld(keystrokes);
  if (key.modifiers != 0) pressModifiers(key.modifiers, keystrokes);
  for (std::size_t i = 0; i < key.alsoHeldCount; ++i) {
    keystrokes.arrive(machine::Keystroke::press(key.alsoHeld[i]));
    held_[heldCount_++] = key.alsoHeld[i];
  }
  keystrokes.arrive(key.press);
  if (key.press.keyCode < 0x80) held_[heldCount_++] = key.press.keyCode;
}

void InferredHolds::pressModifiers(std::uint8_t modifiers, KeystrokePacer& keystrokes) {
  for (const ModifierKey& m : modifiers_) {
    if ((modifiers & m.bit) && m.code < 0x80) {
      keystrokes.arrive(machine::Keystroke::press(m.code));
      held_[heldCount_++] = m.code;
    }
  }
}

void InferredHolds::releaseAll(KeystrokePacer& keystrokes) { releaseHeld(keystrokes); }

}  // namespace tarv::host::keys
