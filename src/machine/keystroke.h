#pragma once
// One make or break of a PC-9801 key, as the keyboard side of the machine receives it.

#include <array>
#include <cstdint>
#include <span>

#include "machine/key_codes.h"

namespace tarv::machine {

// Aligned as one machine word: a keystroke is handed on in a register and copied in one move.
struct alignas(8) Keystroke {
  KeyCode keyCode = key::kNone;
  bool pressed = true;  // false: the key was released (a break carries no bytes)
  // The bytes the PC-9801 console puts in its key buffer for this press (F1 -> 0x80 0x20,
  // cursor up -> 0xFF 0x1E, "a" -> 0x61, a Shift-JIS character -> lead and trail byte).
  // Empty for keys that deliver nothing (SHIFT, CTRL, COPY, ...).
  std::uint8_t length = 0;
  std::array<std::uint8_t, 2> bytes{};

  std::span<const std::uint8_t> text() const { return {bytes.data(), length}; }

  static Keystroke press(KeyCode code) { return Keystroke{code, true, 0, {}}; }
  static Keystroke press(KeyCode code, std::uint8_t b0) { return Keystroke{code, true, 1, {b0, 0}}; }
  static Keystroke press(KeyCode code, std::uint8_t b0, std::uint8_t b1) {
    return Keystroke{code, true, 2, {b0, b1}};
  }
  static Keystroke release(KeyCode code) { return Keystroke{code, false, 0, {}}; }
};

}  // namespace tarv::machine
