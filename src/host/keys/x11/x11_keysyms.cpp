#include "host/keys/x11/x11_keysyms.h"

#include <array>
#include <utility>

#include "keymap/keymap.h"

namespace tarv::host::keys::x11 {

namespace {

using machine::KeyCode;

// Keysym values from X11's keysymdef.h.
constexpr KeySym kYen = 0x00a5;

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
  // Another named key: the key it is, as the terminal sends it.
  if (sym > 0xFFFFFFFFu) return {};
  return {0, keymap::pc98Keymap().pc98KeyFor(keymap::HostKey{keymap::kUnknownPlace, static_cast<keymap::Keysym>(sym)},
                                            keymap::HostKeyState{})};
}

}  // namespace tarv::host::keys::x11
