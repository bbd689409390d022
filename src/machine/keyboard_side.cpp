#include "machine/keyboard_side.h"

namespace tarv::machine {

namespace {

bool ctrlS(KeyCode code, std::uint8_t shift) { return code == key::kS && (shift & shift::kCtrl) != 0; }

}  // namespace

void KeyboardSide::reset() {
  matrix_.releaseAll();
  buffer_.clear();
  traps_ = {};
  for (int n = 1; n < kFirstUserTrap; ++n) traps_[static_cast<std::size_t>(n)].keyDefined = true;
  traps_[kQuitTrapNumber].keyDefined = true;
  traps_[kHelpTrap].keyDefined = true;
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

bool KeyboardSide::deliverLookedAt(Keystroke keystroke) {
  if (keystroke.keyCode == key::kStop) {
    pressStop();
    return false;
  }
  if (takesOut(keystroke.keyCode)) return false;
  return store(keystroke);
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
