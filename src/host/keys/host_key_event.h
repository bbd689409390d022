#pragma once
// A key as the terminal reported it, before it is played as a PC-9801 key: a text key with
// the character it types, or a named key, with the modifiers the report proves.

#include <cstdint>
#include <string>

namespace tarv::host::keys {

enum class HostKey : std::uint8_t {
  Character,  // a text key; `character` is what it types (Ctrl+A arrives as 'a' with Ctrl)
  Escape,
  Enter,
  Tab,
  Backspace,
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  Insert,
  Delete,
  PageUp,
  PageDown,
  F1,  // F1..F20 are consecutive
  F20 = F1 + 19,
  Keypad,  // a keypad key in application keypad mode; `character` is what it types
  Pause,
  PrintScreen,
  // Keys the kitty keyboard protocol reports on their own (with flag 8), which legacy
  // terminals never send: the modifier and lock keys pressed alone.
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  LeftMeta,
  RightMeta,
  AltGraph,  // ISO_Level3_Shift
  CapsLock,
};

constexpr HostKey functionKey(int n) { return static_cast<HostKey>(static_cast<int>(HostKey::F1) + n - 1); }
constexpr int functionNumber(HostKey key) { return static_cast<int>(key) - static_cast<int>(HostKey::F1) + 1; }
constexpr bool isFunctionKey(HostKey key) { return key >= HostKey::F1 && key <= HostKey::F20; }
// The modifier and lock keys, reported on their own.
constexpr bool isModifierHostKey(HostKey key) { return key >= HostKey::LeftShift && key <= HostKey::CapsLock; }

// Modifier bits as xterm's modifier parameter and the kitty protocol count them
// (parameter = 1 + bits).
namespace modifier {
inline constexpr std::uint8_t kShift = 0x01;
inline constexpr std::uint8_t kAlt = 0x02;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAll = kShift | kAlt | kCtrl;
// The kitty protocol also says whether Caps Lock and Num Lock are locked (its modifier bits
// 64 and 128).
inline constexpr std::uint8_t kCapsLock = 0x40;
inline constexpr std::uint8_t kNumLock = 0x80;
}  // namespace modifier

// Legacy terminals report presses only; terminals that report releases say which.
enum class KeyEventType : std::uint8_t { Press, Repeat, Release };

struct HostKeyEvent {
  HostKey key = HostKey::Character;
  char32_t character = 0;  // HostKey::Character and HostKey::Keypad only
  std::uint8_t modifiers = 0;
  KeyEventType type = KeyEventType::Press;
  // The terminal reports this key's press, repeats and release (the kitty keyboard protocol
  // is on and the key came as one of its reports, not as text). A Character so reported is
  // a text key named by what it types unshifted ('a' also with Shift held).
  bool reported = false;
  // A reported text key's place, as the protocol's alternate keys name it: what the key in
  // its place types unshifted on a US (PC-101) keyboard; 0 when the terminal did not say
  // (it says only where that differs from `character`).
  char32_t baseKey = 0;

  friend bool operator==(const HostKeyEvent&, const HostKeyEvent&) = default;
};

// "Ctrl+Shift+F5", "Alt+'x'", "U+3042": for test failure messages.
std::string describe(const HostKeyEvent& event);

}  // namespace tarv::host::keys
