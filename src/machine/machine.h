#pragma once
// The emulated PC-9801 as the tool sees it: text VRAM and keyboard. Plain data with no I/O;
// the host feeds it and presents it.

#include "machine/keyboard_side.h"
#include "machine/text_vram.h"

namespace tarv::machine {

struct Machine {
  TextVram vram;
  KeyboardSide keyboard;
};

}  // namespace tarv::machine
