#pragma once
// What a keyboard side holds, as the tests of the input paths read it: the held key codes,
// and the binding the capture screen's sense would store from them.

#include <ostream>
#include <set>

#include "machine/keyboard_side.h"

namespace tarv::testing {

struct Binding {
  int group = 0;
  int mask = 0;
  friend bool operator==(const Binding&, const Binding&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Binding& b) { return os << b.group << "," << b.mask; }

inline std::set<machine::KeyCode> heldKeysOf(const machine::KeyboardSide& keyboard) {
  std::set<machine::KeyCode> held;
  for (int code = 0; code < 0x80; ++code) {
    if (keyboard.matrix().isHeld(static_cast<machine::KeyCode>(code))) held.insert(static_cast<machine::KeyCode>(code));
  }
  return held;
}

// The highest group of 1-15 with a key held, with its whole mask.
inline Binding sensedBindingOf(const machine::KeyboardSide& keyboard) {
  Binding b;
  for (int g = 1; g <= 15; ++g) {
    if (const int mask = keyboard.matrix().group(g)) b = {g, mask};
  }
  return b;
}

}  // namespace tarv::testing
