#include "host/keys/x11/x11_keysyms.h"

#include <array>
#include <utility>

#include "host/keys/jis_key_layout.h"

namespace tarv::host::keys::x11 {

namespace {

using machine::KeyCode;

// Keysym values from X11's keysymdef.h.
constexpr KeySym kBackslash = 0x005c;
constexpr KeySym kUnderscore = 0x005f;
constexpr KeySym kYen = 0x00a5;

constexpr std::array<std::pair<KeySym, KeyCode>, 78> kNamedKeys{{
    {0xff1b, 0x00},  // Escape
    {0xff08, 0x0E},  // BackSpace
    {0xff09, 0x0F},  // Tab
    {0xff0d, 0x1C},  // Return
    {0xff8d, 0x1C},  // KP_Enter
    {0xff23, 0x35},  // Henkan_Mode
    {0xff56, 0x36},  // Next: ROLL UP
    {0xff55, 0x37},  // Prior: ROLL DOWN
    {0xff63, 0x38},  // Insert
    {0xffff, 0x39},  // Delete
    {0xff52, 0x3A},  // Up
    {0xff51, 0x3B},  // Left
    {0xff53, 0x3C},  // Right
    {0xff54, 0x3D},  // Down
    {0xff50, 0x3E},  // Home
    {0xff57, 0x3F},  // End: HELP
    {0xffad, 0x40},  // KP_Subtract
    {0xffaf, 0x41},  // KP_Divide
    {0xffb7, 0x42}, {0xff95, 0x42},  // KP_7, KP_Home
    {0xffb8, 0x43}, {0xff97, 0x43},  // KP_8, KP_Up
    {0xffb9, 0x44}, {0xff9a, 0x44},  // KP_9, KP_Prior
    {0xffaa, 0x45},                  // KP_Multiply
    {0xffb4, 0x46}, {0xff96, 0x46},  // KP_4, KP_Left
    {0xffb5, 0x47}, {0xff9d, 0x47},  // KP_5, KP_Begin
    {0xffb6, 0x48}, {0xff98, 0x48},  // KP_6, KP_Right
    {0xffab, 0x49},                  // KP_Add
    {0xffb1, 0x4A}, {0xff9c, 0x4A},  // KP_1, KP_End
    {0xffb2, 0x4B}, {0xff99, 0x4B},  // KP_2, KP_Down
    {0xffb3, 0x4C}, {0xff9b, 0x4C},  // KP_3, KP_Next
    {0xffbd, 0x4D},                  // KP_Equal
    {0xffb0, 0x4E}, {0xff9e, 0x4E},  // KP_0, KP_Insert
    {0xffac, 0x4F},                  // KP_Separator
    {0xffae, 0x50}, {0xff9f, 0x50},  // KP_Decimal, KP_Delete
    {0xff22, 0x51},  // Muhenkan: NFER
    {0xffc8, 0x52}, {0xffc9, 0x53}, {0xffca, 0x54}, {0xffcb, 0x55}, {0xffcc, 0x56},  // F11-F15
    {0xff13, 0x60},  // Pause: STOP
    {0xff61, 0x61},  // Print: COPY
    {0xffbe, 0x62}, {0xffbf, 0x63}, {0xffc0, 0x64}, {0xffc1, 0x65}, {0xffc2, 0x66},  // F1-F5
    {0xffc3, 0x67}, {0xffc4, 0x68}, {0xffc5, 0x69}, {0xffc6, 0x6A}, {0xffc7, 0x6B},  // F6-F10
    {0xffe1, 0x70}, {0xffe2, 0x70},  // Shift_L, Shift_R
    {0xffe5, 0x71}, {0xff30, 0x71},  // Caps_Lock, Eisu_toggle
    {0xff27, 0x72}, {0xff26, 0x72}, {0xff25, 0x72}, {0xff2d, 0x72}, {0xff2e, 0x72},
    // Hiragana_Katakana, Katakana, Hiragana, Kana_Lock, Kana_Shift
    {0xffe9, 0x73}, {0xffea, 0x73}, {0xffe7, 0x73}, {0xffe8, 0x73},  // Alt_L, Alt_R, Meta_L, Meta_R
    {0xfe03, 0x73},                                                  // ISO_Level3_Shift (AltGr)
    {0xffe3, 0x74}, {0xffe4, 0x74},  // Control_L, Control_R
}};

constexpr KeyCode kRo = 0x33;

// The keypad's keysyms that type a character, in keysymdef.h's order from KP_Multiply.
constexpr KeySym kKpMultiply = 0xffaa;
constexpr char kKeypadCharacters[] = "*+,-./0123456789";
constexpr KeySym kKpSpace = 0xff80;
constexpr KeySym kKpEqual = 0xffbd;

// Keysyms a terminal sends as another key's sequence or byte.
constexpr std::array<std::pair<KeySym, KeyCode>, 13> kSentAsOtherKeys{{
    {0xfe20, 0x0F},  // ISO_Left_Tab (Shift+Tab): CSI Z, TAB
    {0xff89, 0x0F},  // KP_Tab
    {0xff95, 0x3E},  // KP_Home
    {0xff96, 0x3B},  // KP_Left
    {0xff97, 0x3A},  // KP_Up
    {0xff98, 0x3C},  // KP_Right
    {0xff99, 0x3D},  // KP_Down
    {0xff9a, 0x37},  // KP_Prior: ROLL DOWN
    {0xff9b, 0x36},  // KP_Next: ROLL UP
    {0xff9c, 0x3F},  // KP_End: HELP
    {0xff9d, 0x47},  // KP_Begin: CSI E, the keypad's 5
    {0xff9e, 0x38},  // KP_Insert
    {0xff9f, 0x39},  // KP_Delete
}};

}  // namespace

TerminalSends terminalSendsFor(KeySym sym) {
  if (sym >= 0x20 && sym < 0x7F) return {static_cast<std::uint8_t>(sym), machine::key::kNone};
  if (sym == kYen) return {'\\', machine::key::kNone};
  if (sym >= kKpMultiply && sym < kKpMultiply + sizeof kKeypadCharacters - 1) {
    return {static_cast<std::uint8_t>(kKeypadCharacters[sym - kKpMultiply]), machine::key::kNone};
  }
  if (sym == kKpSpace) return {' ', machine::key::kNone};
  if (sym == kKpEqual) return {'=', machine::key::kNone};
  for (const auto& [other, code] : kSentAsOtherKeys) {
    if (other == sym) return {0, code};
  }
  return {0, pc98KeyForKeysyms(sym, 0).value_or(machine::key::kNone)};
}

std::optional<KeyCode> pc98KeyForKeysyms(KeySym unshifted, KeySym shifted) {
  for (const auto& [sym, code] : kNamedKeys) {
    if (sym == unshifted) return code;
  }
  // A Japanese layout's ro key: backslash, and underscore with SHIFT.
  if (unshifted == kBackslash && shifted == kUnderscore) return kRo;
  // Latin-1 keysyms are their characters.
  if ((unshifted >= 0x20 && unshifted < 0x7F) || unshifted == kYen) {
    return unshiftedKeyFor(static_cast<char32_t>(unshifted));
  }
  return std::nullopt;
}

}  // namespace tarv::host::keys::x11
