#pragma once
// The key file `plvkey init` writes, so that a newcomer can start the tool and the game at
// once: two players on one PC-9801 keyboard, 1P on the left of the letter block, 2P on the
// cursor keys and the keypad.
//
//   action   1P   2P
//   time     Q    KP 0
//   laser    Z    KP 1
//   bomb     X    KP 2
//   down     S    ↓
//   up       W    ↑
//   right    D    →
//   left     A    ←
//   rotate   C    KP 3
//
// The spacer of the ninth line is 0. plvkey(1) and the README show the same table.

#include "keyfile/key_bindings.h"

namespace tarv::plvkey::commands {

keyfile::KeyFileContents defaultLayout();

}  // namespace tarv::plvkey::commands
