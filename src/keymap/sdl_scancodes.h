#pragma once
// The SDL 2 scancode of each place, as SDL (2.26 and later, the X11 video driver every SDL
// emulator uses on a Linux desktop) reports it: the USB HID usage of the key, with the
// changes SDL makes from the layout's keysyms for keys that type no character (the keypad's
// comma key, which X names KP_Decimal, is KP_PERIOD; Print Screen is PRINTSCREEN; the Menu
// key MENU). NP2kai's SDL port, DOSBox-X and MAME key on these numbers, and DOSBox-X's mapper
// file writes them.

#include <cstdint>

#include "keymap/host_key.h"

namespace tarv::keymap {

using SdlScancode = std::uint16_t;
inline constexpr SdlScancode kSdlUnknown = 0;
inline constexpr std::size_t kSdlScancodeCount = 512;

namespace sdl {
inline constexpr SdlScancode kA = 4;  // to Z: 29
inline constexpr SdlScancode k1 = 30;  // to 9: 38, then 0
inline constexpr SdlScancode kReturn = 40, kEscape = 41, kBackspace = 42, kTab = 43, kSpace = 44, kMinus = 45,
                             kEquals = 46, kLeftBracket = 47, kRightBracket = 48, kBackslash = 49,
                             kSemicolon = 51, kApostrophe = 52, kGrave = 53, kComma = 54, kPeriod = 55,
                             kSlash = 56, kCapsLock = 57, kF1 = 58, kF12 = 69, kPrintScreen = 70,
                             kScrollLock = 71, kPause = 72, kInsert = 73, kHome = 74, kPageUp = 75,
                             kDelete = 76, kEnd = 77, kPageDown = 78, kRight = 79, kLeft = 80, kDown = 81,
                             kUp = 82, kNumLockClear = 83, kKpDivide = 84, kKpMultiply = 85, kKpMinus = 86,
                             kKpPlus = 87, kKpEnter = 88, kKp1 = 89, kKp0 = 98, kKpPeriod = 99,
                             kNonUsBackslash = 100, kApplication = 101, kKpEquals = 103, kF13 = 104,
                             kMenu = 118, kKpComma = 133, kInternational1 = 135, kInternational2 = 136,
                             kInternational3 = 137, kInternational4 = 138, kInternational5 = 139,
                             kLang1 = 144, kLang2 = 145, kLang3 = 146, kLang4 = 147, kLCtrl = 224,
                             kLShift = 225, kLAlt = 226, kLGui = 227, kRCtrl = 228, kRShift = 229,
                             kRAlt = 230, kRGui = 231, kMode = 257;
}  // namespace sdl

// kSdlUnknown for a place SDL gives none (KEY_KPJPCOMMA under X11).
SdlScancode sdlScancodeOf(Place place);

}  // namespace tarv::keymap
