/*
 * Translates Linux key codes into PC-9801 key codes through one table. The lookup of a single key
 * and the conversion of a whole bitmap both walk that table, so they agree on which key plays
 * which. A Linux key without an entry does not exist for the callers: the lookup gives nothing,
 * and the bitmap conversion passes over it.
 */
#include "host/keys/evdev/evdev_keys.h"

#include <linux/input-event-codes.h>

#include <utility>

namespace tarv::host::keys::evdev {

namespace {

using machine::KeyCode;

// The right side may repeat, as for the two Enter keys at 0x1C, but a left side belongs in one
// entry only: the lookup stops at its first match, while the bitmap walk would add both. Right
// sides must stay below 0x80, as addKey drops the rest, and left sides below 0x300, the bits a
// KeyBitmap has.
constexpr std::pair<unsigned, KeyCode> kKeys[] = {
    {KEY_ESC, 0x00}, {KEY_1, 0x01}, {KEY_2, 0x02}, {KEY_3, 0x03}, {KEY_4, 0x04}, {KEY_5, 0x05},
    {KEY_6, 0x06}, {KEY_7, 0x07}, {KEY_8, 0x08}, {KEY_9, 0x09}, {KEY_0, 0x0A}, {KEY_MINUS, 0x0B},
    {KEY_EQUAL, 0x0C}, {KEY_YEN, 0x0D}, {KEY_BACKSPACE, 0x0E}, {KEY_TAB, 0x0F},
    {KEY_Q, 0x10}, {KEY_W, 0x11}, {KEY_E, 0x12}, {KEY_R, 0x13}, {KEY_T, 0x14}, {KEY_Y, 0x15},
    {KEY_U, 0x16}, {KEY_I, 0x17}, {KEY_O, 0x18}, {KEY_P, 0x19}, {KEY_LEFTBRACE, 0x1A},
    {KEY_RIGHTBRACE, 0x1B}, {KEY_ENTER, 0x1C}, {KEY_KPENTER, 0x1C},
    {KEY_A, 0x1D}, {KEY_S, 0x1E}, {KEY_D, 0x1F}, {KEY_F, 0x20}, {KEY_G, 0x21}, {KEY_H, 0x22},
    {KEY_J, 0x23}, {KEY_K, 0x24}, {KEY_L, 0x25}, {KEY_SEMICOLON, 0x26}, {KEY_APOSTROPHE, 0x27},
    {KEY_BACKSLASH, 0x28}, {KEY_Z, 0x29}, {KEY_X, 0x2A}, {KEY_C, 0x2B}, {KEY_V, 0x2C},
    {KEY_B, 0x2D}, {KEY_N, 0x2E}, {KEY_M, 0x2F}, {KEY_COMMA, 0x30}, {KEY_DOT, 0x31},
    {KEY_SLASH, 0x32}, {KEY_RO, 0x33}, {KEY_SPACE, 0x34}, {KEY_HENKAN, 0x35},
    {KEY_PAGEDOWN, 0x36}, {KEY_PAGEUP, 0x37}, {KEY_INSERT, 0x38}, {KEY_DELETE, 0x39},
    {KEY_UP, 0x3A}, {KEY_LEFT, 0x3B}, {KEY_RIGHT, 0x3C}, {KEY_DOWN, 0x3D}, {KEY_HOME, 0x3E},
    {KEY_END, 0x3F}, {KEY_KPMINUS, 0x40}, {KEY_KPSLASH, 0x41}, {KEY_KP7, 0x42}, {KEY_KP8, 0x43},
    {KEY_KP9, 0x44}, {KEY_KPASTERISK, 0x45}, {KEY_KP4, 0x46}, {KEY_KP5, 0x47}, {KEY_KP6, 0x48},
    {KEY_KPPLUS, 0x49}, {KEY_KP1, 0x4A}, {KEY_KP2, 0x4B}, {KEY_KP3, 0x4C}, {KEY_KPEQUAL, 0x4D},
    {KEY_KP0, 0x4E}, {KEY_KPCOMMA, 0x4F}, {KEY_KPJPCOMMA, 0x4F}, {KEY_KPDOT, 0x50},
    {KEY_MUHENKAN, 0x51}, {KEY_F11, 0x52}, {KEY_F12, 0x53}, {KEY_F13, 0x54}, {KEY_F14, 0x55},
    {KEY_F15, 0x56}, {KEY_PAUSE, 0x60}, {KEY_SYSRQ, 0x61}, {KEY_F1, 0x62}, {KEY_F2, 0x63},
    {KEY_F3, 0x64}, {KEY_F4, 0x65}, {KEY_F5, 0x66}, {KEY_F6, 0x67}, {KEY_F7, 0x68},
    {KEY_F8, 0x69}, {KEY_F9, 0x6A}, {KEY_F10, 0x6B}, {KEY_LEFTSHIFT, 0x70}, {KEY_RIGHTSHIFT, 0x70},
    {KEY_CAPSLOCK, 0x71}, {KEY_KATAKANAHIRAGANA, 0x72}, {KEY_LEFTALT, 0x73}, {KEY_RIGHTALT, 0x73},
    {KEY_LEFTCTRL, 0x74}, {KEY_RIGHTCTRL, 0x74},
};

}  // namespace

std::optional<KeyCode> pc98KeyForEvdev(unsigned keyCode) {
  for (const auto& [evdev, code] : kKeys) {
    if (evdev == keyCode) return code;
  }
  return std::nullopt;
}

// KEY_A is 30, so it is bit 6 of byte 3, and when set it adds code 0x1D. Bits are only ever added
// to `groups`, so several keyboards can be merged by calling this once for each, and SHIFT stays
// held while either Shift key is down.
void addGroupsFromKeyBitmap(std::span<const std::uint8_t, kKeyBitmapBytes> held, held::KeyGroups& groups) {
  for (const auto& [evdev, code] : kKeys) {
    if (held[evdev / 8] & (1u << (evdev % 8))) held::addKey(groups, code);
  }
}

}  // namespace tarv::host::keys::evdev
