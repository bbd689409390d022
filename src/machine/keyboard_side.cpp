#include "machine/keyboard_side.h"

#include <array>

namespace tarv::machine {

namespace {

constexpr int kHelpTrap = 31;
constexpr int kFirstUserTrap = 15;
constexpr int kLastUserTrap = 25;

// Traps 1-10 are F1-F10 and 11-14 the arrows up, left, right, down, which is the order of
// their key codes. A keystroke carries the physical key's code, so SHIFT+F1 and CTRL+F1
// arrive as F1's code and fold onto trap 1 by themselves.
constexpr int fixedTrapOf(KeyCode code) {
  if (code == key::kHelp) return kHelpTrap;
  if (code >= key::kF1 && code <= key::kF10) return 1 + (code - key::kF1);
  if (code >= key::kUp && code <= key::kDown) return 11 + (code - key::kUp);
  return 0;
}

bool ctrlS(KeyCode code, std::uint8_t shift) { return code == key::kS && (shift & shift::kCtrl) != 0; }

// The keys whose makes the keyboard side looks at when no pause stands and no user trap has
// a key: STOP, the fixed traps' keys, S (CTRL+S) and COPY (CTRL+COPY). Every other make is
// stored as it is, which is what almost every keystroke is.
constexpr std::array<bool, 256> keysLookedAt() {
  std::array<bool, 256> looked{};
  for (int code = 0; code < 256; ++code) looked[code] = fixedTrapOf(static_cast<KeyCode>(code)) != 0;
  looked[key::kStop] = true;
  looked[key::kS] = true;
  looked[key::kCopy] = true;
  return looked;
}
constexpr std::array<bool, 256> kKeysLookedAt = keysLookedAt();

}  // namespace

void KeyboardSide::reset() {
  matrix_.releaseAll();
  buffer_.clear();
  traps_ = {};
  for (int n = 1; n <= 14; ++n) traps_[static_cast<std::size_t>(n)].keyDefined = true;
  traps_[30].keyDefined = true;
  traps_[31].keyDefined = true;
  userTrapKeyDefined_ = false;
  pauseRequest = false;
  echoSwitchRequest = false;
  pauseOn = false;
  recorded_.store(false);
}

bool KeyboardSide::defineUserTrapKey(int number, KeyCode code, std::uint8_t shiftStatus) {
  if (number < kFirstUserTrap || number > kLastUserTrap) return false;
  TrapSwitch& t = trap(number);
  t.keyDefined = true;
  t.userKey = code;
  t.userShift = shiftStatus;
  userTrapKeyDefined_ = true;
  return true;
}

bool KeyboardSide::deliver(Keystroke keystroke) {
  const KeyCode code = keystroke.keyCode;
  if (!keystroke.pressed) {
    matrix_.release(code);
    return false;
  }
  matrix_.press(code);

  // The decision is taken before the keystroke is stored, so that a keystroke that is taken
  // out never occupies the buffer, and a full buffer never loses a trap press or CTRL+S.
  // What is left goes to the buffer whole or not at all.
  if (pauseOn || userTrapKeyDefined_ || kKeysLookedAt[code]) {
    if (code == key::kStop) {
      pressStop();
      return false;
    }
    if (takesOut(code)) return false;
  }
  return keystroke.length > 0 && buffer_.push(keystroke.text());
}

// STOP comes by its own interrupt and stores no keystroke.
void KeyboardSide::pressStop() {
  if (pauseOn) {
    pauseRequest = true;
    record();
  }
  TrapSwitch& quit = trap(kQuitTrapNumber);
  if (quit.on) {
    quit.pressed = true;
    record();
  }
}

bool KeyboardSide::takesOut(KeyCode code) {
  const std::uint8_t shift = matrix_.shiftState();

  // CTRL+COPY: the request is recorded, also while the pause stands (pollEvents goes on
  // taking records during the pause). The keystroke is left to the console, or to the pause
  // rules, which end the pause with it.
  const bool ctrlCopy = code == key::kCopy && (shift & shift::kCtrl) != 0;
  if (ctrlCopy) {
    echoSwitchRequest = true;
    record();
  }

  // While the pause stands only the pause rules apply: a trap key ends the pause like any
  // other key instead of pressing its trap.
  if (pauseOn) return takenByPause(code, shift);
  if (ctrlCopy) return false;

  if (code != key::kNone && pressTrapOf(code, shift)) return true;

  if (ctrlS(code, shift)) {
    // CTRL+GRPH+S is taken out without any effect.
    if ((shift & shift::kGrph) == 0) {
      pauseRequest = true;
      record();
    }
    return true;
  }
  return false;
}

bool KeyboardSide::takenByPause(KeyCode code, std::uint8_t shift) {
  switch (code) {
    case key::kIns:
    case key::kCaps:
    case key::kKana:
    case key::kGrph:
      return true;
    case key::kCtrl:
    case key::kShift:
      return false;
    default:
      break;
  }
  if (ctrlS(code, shift)) return true;
  pauseRequest = true;
  record();
  return true;
}

bool KeyboardSide::pressTrapOf(KeyCode code, std::uint8_t shift) {
  const int fixed = fixedTrapOf(code);
  if (fixed != 0) {
    TrapSwitch& t = trap(fixed);
    if (t.on && t.keyDefined) {
      t.pressed = true;
      record();
      return true;
    }
  }
  if (!userTrapKeyDefined_) return false;
  for (int n = kFirstUserTrap; n <= kLastUserTrap; ++n) {
    TrapSwitch& t = trap(n);
    if (t.on && t.keyDefined && t.userKey == code && t.userShift == shift) {
      t.pressed = true;
      record();
      return true;
    }
  }
  return false;
}

}  // namespace tarv::machine
