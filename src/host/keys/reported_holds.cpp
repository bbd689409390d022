#include "host/keys/reported_holds.h"

#include <algorithm>

namespace tarv::host::keys {

void ReportedHolds::played(const PlayedKey& key, KeyEventType type, KeystrokePacer& keystrokes) {
  if (type == KeyEventType::Release) return;  // with no host key there is nothing to let go
  // The modifiers a character would need on the JIS layout (SHIFT for `*`) were reported
  // held or they were not: the tap adds none.
  const machine::KeyCode code = key.press.keyCode;
  for (std::size_t i = 0; i < key.alsoHeldCount; ++i) keystrokes.arrive(machine::Keystroke::press(key.alsoHeld[i]));
  keystrokes.arrive(key.press);
  if (code < 0x80 && !holds(code)) keystrokes.arrive(machine::Keystroke::release(code));
  for (std::size_t i = key.alsoHeldCount; i > 0; --i) releaseIfFree(key.alsoHeld[i - 1], keystrokes);
}

void ReportedHolds::playedEvent(const HostKeyEvent& event, const PlayedKey& key, KeystrokePacer& keystrokes) {
  if (!event.reported) {
    played(key, event.type, keystrokes);
    return;
  }
  if (event.type == KeyEventType::Release) {
    // A key that went down before the protocol was on was never pressed here.
    if (Hold* held = find(event.key, event.character)) {
      remove(static_cast<std::size_t>(held - holds_.data()), keystrokes);
    }
    return;
  }
  // A press, or a repeat: the key is (still) down and stores its bytes once more. Of the
  // modifiers it plays with, only those the report says are held count.
  const std::uint8_t proven = pressUnheldModifiers(key.modifiers & modifierKeysOf(event.modifiers), keystrokes);
  const machine::KeyCode code = key.press.keyCode;
  const Hold now{event.key, event.character, code, key.alsoHeld, key.alsoHeldCount};
  if (Hold* held = find(event.key, event.character)) {
    if (held->code != code) {
      // The same host key now plays another key (its modifiers changed between repeats).
      const Hold before = *held;
      *held = now;
      releaseHold(before, keystrokes);
    }
  } else {
    add(now, keystrokes);
  }
  for (std::size_t i = 0; i < key.alsoHeldCount; ++i) keystrokes.arrive(machine::Keystroke::press(key.alsoHeld[i]));
  keystrokes.arrive(key.press);
  releaseModifiers(proven, keystrokes);
}

void ReportedHolds::releaseAll(KeystrokePacer& keystrokes) {
  while (count_ > 0) remove(count_ - 1, keystrokes);
}

ReportedHolds::Hold* ReportedHolds::find(HostKey hostKey, char32_t character) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (holds_[i].key == hostKey && holds_[i].character == character) return &holds_[i];
  }
  return nullptr;
}

bool ReportedHolds::holds(machine::KeyCode code) const {
  return std::any_of(holds_.begin(), holds_.begin() + static_cast<std::ptrdiff_t>(count_), [code](const Hold& h) {
    return h.code == code || std::find(h.alsoHeld.begin(), h.alsoHeld.begin() + h.alsoHeldCount, code) !=
                                 h.alsoHeld.begin() + h.alsoHeldCount;
  });
}

void ReportedHolds::add(const Hold& hold, KeystrokePacer& keystrokes) {
  // More keys down than any keyboard has: the oldest hold gives way.
  if (count_ == kMaxHolds) remove(0, keystrokes);
  holds_[count_++] = hold;
}

void ReportedHolds::remove(std::size_t index, KeystrokePacer& keystrokes) {
  const Hold hold = holds_[index];
  std::copy(holds_.begin() + static_cast<std::ptrdiff_t>(index) + 1,
            holds_.begin() + static_cast<std::ptrdiff_t>(count_), holds_.begin() + static_cast<std::ptrdiff_t>(index));
  --count_;
  releaseHold(hold, keystrokes);
}

void ReportedHolds::releaseHold(const Hold& hold, KeystrokePacer& keystrokes) {
  releaseIfFree(hold.code, keystrokes);
  for (std::size_t i = hold.alsoHeldCount; i > 0; --i) releaseIfFree(hold.alsoHeld[i - 1], keystrokes);
}

bool ReportedHolds::holdsHostModifier(std::uint8_t bit) const {
  return std::any_of(holds_.begin(), holds_.begin() + static_cast<std::ptrdiff_t>(count_), [bit](const Hold& h) {
    switch (h.key) {
      case HostKey::LeftShift: case HostKey::RightShift: return bit == machine::shift::kShift;
      case HostKey::LeftControl: case HostKey::RightControl: return bit == machine::shift::kCtrl;
      case HostKey::LeftAlt: case HostKey::RightAlt: case HostKey::LeftMeta: case HostKey::RightMeta:
      case HostKey::AltGraph:
        return bit == machine::shift::kGrph;
      default: return false;
    }
  });
}

std::uint8_t ReportedHolds::pressUnheldModifiers(std::uint8_t modifiers, KeystrokePacer& keystrokes) {
  std::uint8_t pressed = 0;
  for (const ModifierKey& m : modifiers_) {
    // Its own key is down, whichever PC-9801 key the keymap plays for it.
    if ((modifiers & m.bit) == 0 || m.code >= 0x80 || holdsHostModifier(m.bit) || holds(m.code)) continue;
    keystrokes.arrive(machine::Keystroke::press(m.code));
    pressed |= m.bit;
  }
  return pressed;
}

void ReportedHolds::releaseModifiers(std::uint8_t modifiers, KeystrokePacer& keystrokes) {
  // In the reverse order of their presses.
  for (auto m = modifiers_.rbegin(); m != modifiers_.rend(); ++m) {
    if ((modifiers & m->bit) != 0 && !holds(m->code)) keystrokes.arrive(machine::Keystroke::release(m->code));
  }
}

void ReportedHolds::releaseIfFree(machine::KeyCode code, KeystrokePacer& keystrokes) {
  if (code < 0x80 && !holds(code)) keystrokes.arrive(machine::Keystroke::release(code));
}

}  // namespace tarv::host::keys
