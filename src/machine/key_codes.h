#pragma once
// PC-9801 keyboard key codes (0x00-0x7F) that the system itself names. Group g holds the
// codes 8g to 8g+7; bit n of a group's mask is the key with code 8g+n.

#include <cstdint>

namespace tarv::machine {

using KeyCode = std::uint8_t;

namespace key {
inline constexpr KeyCode kEsc = 0x00;
inline constexpr KeyCode kBackspace = 0x0E;
inline constexpr KeyCode kTab = 0x0F;
inline constexpr KeyCode kReturn = 0x1C;
inline constexpr KeyCode kA = 0x1D;
inline constexpr KeyCode kS = 0x1E;
inline constexpr KeyCode kC = 0x2B;
inline constexpr KeyCode kSpace = 0x34;
inline constexpr KeyCode kRollUp = 0x36;
inline constexpr KeyCode kRollDown = 0x37;
inline constexpr KeyCode kIns = 0x38;
inline constexpr KeyCode kDel = 0x39;
inline constexpr KeyCode kUp = 0x3A;
inline constexpr KeyCode kLeft = 0x3B;
inline constexpr KeyCode kRight = 0x3C;
inline constexpr KeyCode kDown = 0x3D;
inline constexpr KeyCode kHomeClr = 0x3E;
inline constexpr KeyCode kHelp = 0x3F;
inline constexpr KeyCode kStop = 0x60;
inline constexpr KeyCode kCopy = 0x61;
inline constexpr KeyCode kF1 = 0x62;   // F1..F10 are 0x62..0x6B
inline constexpr KeyCode kF10 = 0x6B;
inline constexpr KeyCode kShift = 0x70;
inline constexpr KeyCode kCaps = 0x71;
inline constexpr KeyCode kKana = 0x72;
inline constexpr KeyCode kGrph = 0x73;
inline constexpr KeyCode kCtrl = 0x74;
// Marks a keystroke that has bytes but no key of its own on the matrix (text from a
// kana-kanji front end).
inline constexpr KeyCode kNone = 0xFF;
}  // namespace key

// Bits of the keyboard BIOS shift-status byte; they are the group 14 mask bits of the
// same keys.
namespace shift {
inline constexpr std::uint8_t kShift = 0x01;
inline constexpr std::uint8_t kCaps = 0x02;
inline constexpr std::uint8_t kKana = 0x04;
inline constexpr std::uint8_t kGrph = 0x08;
inline constexpr std::uint8_t kCtrl = 0x10;
}  // namespace shift

constexpr int groupOf(KeyCode code) { return code >> 3; }
constexpr std::uint8_t bitOf(KeyCode code) { return static_cast<std::uint8_t>(1u << (code & 7)); }

}  // namespace tarv::machine
