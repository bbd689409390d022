#include "platform/machine/keyboard_side.h"

namespace tarv::machine {

void KeyboardSide::reset() {
  matrix_.releaseAll();
  buffer_.clear();
  traps_ = {};
  for (int n = 1; n <= 14; ++n) traps_[static_cast<std::size_t>(n)].keyDefined = true;
  traps_[30].keyDefined = true;
  traps_[31].keyDefined = true;
  pauseRequest = false;
  echoSwitchRequest = false;
  pauseOn = false;
  recorded_.store(false);
}

// First form only: the matrix and the buffer. Traps, pause and echo come with the keyboard
// side proper.
void KeyboardSide::deliver(const Keystroke& keystroke) {
  if (!keystroke.pressed) {
    matrix_.release(keystroke.keyCode);
    return;
  }
  matrix_.press(keystroke.keyCode);
  buffer_.push(keystroke.text());
}

}  // namespace tarv::machine
