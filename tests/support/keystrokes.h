#pragma once
// The keystrokes the tests type: PC-9801 keys with the bytes the console stores for a press
// of each (written out, not taken from the code under test), and the batches a host
// delivers them in.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "machine/console_key_table.h"
#include "machine/key_codes.h"
#include "machine/keystroke.h"

namespace tarv::testing::keystrokes {

using machine::Keystroke;
using machine::KeyCode;
namespace key = machine::key;
using Batch = std::vector<Keystroke>;

inline Keystroke down(KeyCode code) { return Keystroke::press(code); }
inline Keystroke up(KeyCode code) { return Keystroke::release(code); }
inline Keystroke text(KeyCode code, std::uint8_t b) { return Keystroke::press(code, b); }
inline Keystroke text(KeyCode code, std::uint8_t b0, std::uint8_t b1) { return Keystroke::press(code, b0, b1); }
// A function or editing key, with the bytes of the console's table.
inline Keystroke special(KeyCode code, bool shift = false) {
  const auto bytes = machine::consoleSpecialKeyBytes(code, shift);
  return Keystroke::press(code, (*bytes)[0], (*bytes)[1]);
}

// A PC-9801 key with what a press of it stores in the console's key buffer.
struct Key {
  machine::KeyCode code;
  std::uint8_t length;
  std::array<std::uint8_t, 2> bytes;
  const char* name;

  Keystroke press() const { return Keystroke{code, true, length, bytes}; }
  Keystroke release() const { return Keystroke::release(code); }
};

inline constexpr Key kUpKey{key::kUp, 2, {0xFF, 0x1E}, "UP"};
inline constexpr Key kDownKey{key::kDown, 2, {0xFF, 0x1F}, "DOWN"};
inline constexpr Key kLeftKey{key::kLeft, 2, {0xFF, 0x1D}, "LEFT"};
inline constexpr Key kRightKey{key::kRight, 2, {0xFF, 0x1C}, "RIGHT"};
inline constexpr Key kF1Key{key::kF1, 2, {0x80, 0x20}, "F1"};
inline constexpr Key kF2Key{key::kF1 + 1, 2, {0x80, 0x21}, "F2"};
inline constexpr Key kF3Key{key::kF1 + 2, 2, {0x80, 0x22}, "F3"};
inline constexpr Key kHomeKey{key::kHomeClr, 2, {0xFF, 0x0B}, "HOME/CLR"};
inline constexpr Key kReturnKey{key::kReturn, 1, {0x0D, 0}, "RETURN"};
inline constexpr Key kEscKey{key::kEsc, 1, {0x1B, 0}, "ESC"};
inline constexpr Key kSpaceKey{key::kSpace, 1, {0x20, 0}, "SPACE"};
inline constexpr Key kTabKey{key::kTab, 1, {0x09, 0}, "TAB"};
inline constexpr Key kAKey{key::kA, 1, {'a', 0}, "A"};
inline constexpr Key kSKey{key::kS, 1, {'s', 0}, "S"};
inline constexpr Key kDKey{0x1F, 1, {'d', 0}, "D"};
inline constexpr Key kXKey{0x2A, 1, {'x', 0}, "X"};
inline constexpr Key kZKey{0x29, 1, {'z', 0}, "Z"};
inline constexpr Key kShiftKey{key::kShift, 0, {0, 0}, "SHIFT"};
inline constexpr Key kStopKey{key::kStop, 0, {0, 0}, "STOP"};
inline constexpr Key kCtrlSKey{key::kS, 1, {0x13, 0}, "CTRL+S"};  // the S key with CTRL's byte
// "あ" from a kana-kanji front end: bytes with no key of their own on the matrix.
inline constexpr Key kHiraganaA{key::kNone, 2, {0x82, 0xA0}, "あ"};

// A key typed the usual way: pressed and released before the tool looks again.
inline Batch tap(const Key& k) { return {k.press(), k.release()}; }
// A key pressed and still held.
inline Batch hold(const Key& k) { return {k.press()}; }
inline Batch releaseOf(const Key& k) { return {k.release()}; }
inline Batch join(std::initializer_list<Batch> batches) {
  Batch all;
  for (const Batch& b : batches) all.insert(all.end(), b.begin(), b.end());
  return all;
}

}  // namespace tarv::testing::keystrokes
