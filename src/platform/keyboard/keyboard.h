#pragma once
// What the tool reads from the PC-9801 keyboard.

#include <cstdint>

#include "platform/keyboard/key_string.h"

namespace tarv::platform::keyboard {

// Keyboard start-up (the special-key table loaded, standard input asked about); the end of
// the run undoes it (endRun).
void initKeyboard();

// The next pending keystroke as a key string, without waiting; empty when none is pending.
KeyString pollKey();

// The mask of held keys of key group g (only the low 8 bits of g count).
std::uint16_t senseKeyGroup(int group);

}  // namespace tarv::platform::keyboard
