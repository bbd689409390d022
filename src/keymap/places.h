#pragma once
// The places of a PC keyboard's keys, by their Linux input key codes, with the names that
// messages and plvkey show for them. Only the keys a keyboard for a PC or a Japanese PC has:
// no media keys.

#include <string_view>

#include "keymap/host_key.h"

namespace tarv::keymap {

namespace place {
inline constexpr Place kEsc = 1;
inline constexpr Place k1 = 2;  // 1 to 9 are 2 to 10, then 0
inline constexpr Place k0 = 11;
inline constexpr Place kMinus = 12;
inline constexpr Place kEqual = 13;
inline constexpr Place kBackspace = 14;
inline constexpr Place kTab = 15;
inline constexpr Place kQ = 16;
inline constexpr Place kP = 25;
inline constexpr Place kLeftBrace = 26;
inline constexpr Place kRightBrace = 27;
inline constexpr Place kEnter = 28;
inline constexpr Place kLeftCtrl = 29;
inline constexpr Place kA = 30;
inline constexpr Place kSemicolon = 39;
inline constexpr Place kApostrophe = 40;
inline constexpr Place kGrave = 41;
inline constexpr Place kLeftShift = 42;
inline constexpr Place kBackslash = 43;
inline constexpr Place kZ = 44;
inline constexpr Place kComma = 51;
inline constexpr Place kDot = 52;
inline constexpr Place kSlash = 53;
inline constexpr Place kRightShift = 54;
inline constexpr Place kKpAsterisk = 55;
inline constexpr Place kLeftAlt = 56;
inline constexpr Place kSpace = 57;
inline constexpr Place kCapsLock = 58;
inline constexpr Place kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr Place kF10 = 68;
inline constexpr Place kNumLock = 69;
inline constexpr Place kScrollLock = 70;
inline constexpr Place kKp7 = 71;
inline constexpr Place kKp8 = 72;
inline constexpr Place kKp9 = 73;
inline constexpr Place kKpMinus = 74;
inline constexpr Place kKp4 = 75;
inline constexpr Place kKp5 = 76;
inline constexpr Place kKp6 = 77;
inline constexpr Place kKpPlus = 78;
inline constexpr Place kKp1 = 79;
inline constexpr Place kKp2 = 80;
inline constexpr Place kKp3 = 81;
inline constexpr Place kKp0 = 82;
inline constexpr Place kKpDot = 83;
inline constexpr Place kZenkakuHankaku = 85;
inline constexpr Place k102nd = 86;
inline constexpr Place kF11 = 87;
inline constexpr Place kF12 = 88;
inline constexpr Place kRo = 89;
inline constexpr Place kKatakana = 90;
inline constexpr Place kHiragana = 91;
inline constexpr Place kHenkan = 92;
inline constexpr Place kKatakanaHiragana = 93;
inline constexpr Place kMuhenkan = 94;
inline constexpr Place kKpJpComma = 95;
inline constexpr Place kKpEnter = 96;
inline constexpr Place kRightCtrl = 97;
inline constexpr Place kKpSlash = 98;
inline constexpr Place kSysRq = 99;  // Print Screen
inline constexpr Place kRightAlt = 100;
inline constexpr Place kHome = 102;
inline constexpr Place kUp = 103;
inline constexpr Place kPageUp = 104;
inline constexpr Place kLeft = 105;
inline constexpr Place kRight = 106;
inline constexpr Place kEnd = 107;
inline constexpr Place kDown = 108;
inline constexpr Place kPageDown = 109;
inline constexpr Place kInsert = 110;
inline constexpr Place kDelete = 111;
inline constexpr Place kKpEqual = 117;
inline constexpr Place kPause = 119;
inline constexpr Place kKpComma = 121;
inline constexpr Place kHangeul = 122;
inline constexpr Place kHanja = 123;
inline constexpr Place kYen = 124;
inline constexpr Place kLeftMeta = 125;
inline constexpr Place kRightMeta = 126;
inline constexpr Place kCompose = 127;  // the Menu key
inline constexpr Place kF13 = 183;      // F13 to F24 are 183 to 194
inline constexpr Place kF24 = 194;
}  // namespace place

struct PlaceName {
  Place place;
  std::string_view name;   // the kernel's: "KEY_LEFTBRACE"
  std::string_view label;  // what plvkey and messages call the key: "Henkan", "KP 0", "F11"
};

// The row of `place`; nothing for a place this system does not name.
const PlaceName* findPlaceName(Place place);
// "KEY_LEFTBRACE", or "key 200" for a place without a name.
std::string placeName(Place place);

// The keypad's keys (KP 0-9, . / * - + Enter = , and the Japanese keypad comma).
bool isKeypadPlace(Place place);

}  // namespace tarv::keymap
