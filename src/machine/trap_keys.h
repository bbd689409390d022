#pragma once
// The keys the keyboard side compares a make with, by key code: the fixed traps' keys, and
// those of STOP, CTRL+S and CTRL+COPY.

#include <array>

#include "machine/key_codes.h"

namespace tarv::machine {

// Traps 1-14 and 31 have fixed keys, 15-25 the keys the tool gives them, 30 is STOP; there
// are no others.
inline constexpr int kFirstUserTrap = 15;
inline constexpr int kLastUserTrap = 25;
inline constexpr int kQuitTrapNumber = 30;
inline constexpr int kHelpTrap = 31;

constexpr bool trapExists(int number) {
  return (number >= 1 && number <= kLastUserTrap) || number == kQuitTrapNumber || number == kHelpTrap;
}

// Traps 1-10 are F1-F10 and 11-14 the arrows up, left, right, down, which is the order of
// their key codes; 31 is HELP; 0 for a key no fixed trap has. A keystroke carries the
// physical key's code, so SHIFT+F1 and CTRL+F1 arrive as F1's code and fold onto trap 1 by
// themselves.
constexpr int fixedTrapOf(KeyCode code) {
  if (code == key::kHelp) return kHelpTrap;
  if (code >= key::kF1 && code <= key::kF10) return 1 + (code - key::kF1);
  if (code >= key::kUp && code <= key::kDown) return 11 + (code - key::kUp);
  return 0;
}

// The keys whose makes the keyboard side looks at while no pause stands and no user trap
// has a key: STOP, the fixed traps' keys, S (CTRL+S) and COPY (CTRL+COPY). Every other make
// is stored as it is, which is what almost every keystroke is.
inline constexpr std::array<bool, 256> kKeysLookedAt = [] {
  std::array<bool, 256> looked{};
  for (int code = 0; code < 256; ++code) looked[code] = fixedTrapOf(static_cast<KeyCode>(code)) != 0;
  looked[key::kStop] = true;
  looked[key::kS] = true;
  looked[key::kCopy] = true;
  return looked;
}();

}  // namespace tarv::machine
