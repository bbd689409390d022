#include "host/keys/inferred_holds.h"

namespace tarv::host {

void InferredHolds::played(const PlayedKey& key, KeyEventType type, KeystrokePacer& keystrokes) {
  // A release says nothing a legacy terminal could: the next keystroke ends the hold.
  if (type == KeyEventType::Release) return;
  releaseAll(keystrokes);
  for (const ModifierKey& m : kModifierKeys) {
    if (key.modifiers & m.bit) {
      keystrokes.arrive(machine::Keystroke::press(m.code));
      held_[heldCount_++] = m.code;
    }
  }
  keystrokes.arrive(key.press);
  if (key.press.keyCode < 0x80) held_[heldCount_++] = key.press.keyCode;
}

void InferredHolds::releaseAll(KeystrokePacer& keystrokes) {
  // The key goes up before the modifiers that were held with it.
  while (heldCount_ > 0) keystrokes.arrive(machine::Keystroke::release(held_[--heldCount_]));
}

}  // namespace tarv::host
