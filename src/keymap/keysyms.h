#pragma once
// The X keysyms this system reads keys by (values from X11's keysymdef.h), and the way
// between a character and its keysym: Latin-1 keysyms are their characters, other Unicode
// characters are 0x01000000 plus their code point.

#include <optional>

#include "encoding/ascii_case.h"
#include "keymap/host_key.h"

namespace tarv::keymap::keysym {

inline constexpr Keysym kSpace = 0x0020;
inline constexpr Keysym kBackslash = 0x005c;
inline constexpr Keysym kUnderscore = 0x005f;
inline constexpr Keysym kBar = 0x007c;
inline constexpr Keysym kYen = 0x00a5;
inline constexpr Keysym kOverline = 0x047e;

inline constexpr Keysym kIsoLevel3Shift = 0xfe03;
inline constexpr Keysym kIsoLeftTab = 0xfe20;
inline constexpr Keysym kBackSpace = 0xff08;
inline constexpr Keysym kTab = 0xff09;
inline constexpr Keysym kReturn = 0xff0d;
inline constexpr Keysym kPause = 0xff13;
inline constexpr Keysym kScrollLock = 0xff14;
inline constexpr Keysym kSysReq = 0xff15;
inline constexpr Keysym kEscape = 0xff1b;
inline constexpr Keysym kKanji = 0xff21;
inline constexpr Keysym kMuhenkan = 0xff22;
inline constexpr Keysym kHenkanMode = 0xff23;
inline constexpr Keysym kRomaji = 0xff24;
inline constexpr Keysym kHiragana = 0xff25;
inline constexpr Keysym kKatakana = 0xff26;
inline constexpr Keysym kHiraganaKatakana = 0xff27;
inline constexpr Keysym kZenkakuHankaku = 0xff2a;
inline constexpr Keysym kKanaLock = 0xff2d;
inline constexpr Keysym kKanaShift = 0xff2e;
inline constexpr Keysym kEisuToggle = 0xff30;
inline constexpr Keysym kHome = 0xff50;
inline constexpr Keysym kLeft = 0xff51;
inline constexpr Keysym kUp = 0xff52;
inline constexpr Keysym kRight = 0xff53;
inline constexpr Keysym kDown = 0xff54;
inline constexpr Keysym kPrior = 0xff55;
inline constexpr Keysym kNext = 0xff56;
inline constexpr Keysym kEnd = 0xff57;
inline constexpr Keysym kPrint = 0xff61;
inline constexpr Keysym kExecute = 0xff62;
inline constexpr Keysym kInsert = 0xff63;
inline constexpr Keysym kMenu = 0xff67;
inline constexpr Keysym kBreak = 0xff6b;
inline constexpr Keysym kModeSwitch = 0xff7e;
inline constexpr Keysym kNumLock = 0xff7f;
inline constexpr Keysym kKpSpace = 0xff80;
inline constexpr Keysym kKpTab = 0xff89;
inline constexpr Keysym kKpEnter = 0xff8d;
inline constexpr Keysym kKpHome = 0xff95;
inline constexpr Keysym kKpLeft = 0xff96;
inline constexpr Keysym kKpUp = 0xff97;
inline constexpr Keysym kKpRight = 0xff98;
inline constexpr Keysym kKpDown = 0xff99;
inline constexpr Keysym kKpPrior = 0xff9a;
inline constexpr Keysym kKpNext = 0xff9b;
inline constexpr Keysym kKpEnd = 0xff9c;
inline constexpr Keysym kKpBegin = 0xff9d;
inline constexpr Keysym kKpInsert = 0xff9e;
inline constexpr Keysym kKpDelete = 0xff9f;
inline constexpr Keysym kKpMultiply = 0xffaa;
inline constexpr Keysym kKpAdd = 0xffab;
inline constexpr Keysym kKpSeparator = 0xffac;
inline constexpr Keysym kKpSubtract = 0xffad;
inline constexpr Keysym kKpDecimal = 0xffae;
inline constexpr Keysym kKpDivide = 0xffaf;
inline constexpr Keysym kKp0 = 0xffb0;  // KP_0 to KP_9 follow in order
inline constexpr Keysym kKpEqual = 0xffbd;
inline constexpr Keysym kF1 = 0xffbe;  // F1 to F35 follow in order
inline constexpr Keysym kShiftL = 0xffe1;
inline constexpr Keysym kShiftR = 0xffe2;
inline constexpr Keysym kControlL = 0xffe3;
inline constexpr Keysym kControlR = 0xffe4;
inline constexpr Keysym kCapsLock = 0xffe5;
inline constexpr Keysym kMetaL = 0xffe7;
inline constexpr Keysym kMetaR = 0xffe8;
inline constexpr Keysym kAltL = 0xffe9;
inline constexpr Keysym kAltR = 0xffea;
inline constexpr Keysym kSuperL = 0xffeb;
inline constexpr Keysym kSuperR = 0xffec;
inline constexpr Keysym kDelete = 0xffff;

constexpr Keysym function(int n) { return kF1 + static_cast<Keysym>(n - 1); }
constexpr Keysym keypadDigit(int n) { return kKp0 + static_cast<Keysym>(n); }

// The keysym a key that types `c` has; nothing for a control character or a surrogate.
std::optional<Keysym> ofCharacter(char32_t c);
// The character `sym` types (Latin-1, Unicode keysyms, the keypad's characters are not
// among them: they are keys of their own); nothing for a keysym that names a key.
std::optional<char32_t> characterOf(Keysym sym);

// Keysyms that are letters a-z or A-Z: the lower-case one, for comparing keys by letter.
constexpr Keysym folded(Keysym sym) { return encoding::asciiLower(sym); }

}  // namespace tarv::keymap::keysym
