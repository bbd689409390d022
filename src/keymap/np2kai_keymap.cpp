// NP2kai's SDL port: each SDL scancode gives a slot from its 106 or 101 table (`keyboard`),
// Page Up and Page Down swapped first while `xrollkey` is on (its default), and the slot sends
// its PC-9801 keys (np2kai_slots.h). F11 opens its menu and F12, Henkan, Muhenkan and the kana
// key are in neither table: they send nothing, nor do the Windows keys, whose slots are above
// what its keyboard sends.

#include <utility>

#include "keymap/emulator_keymaps.h"
#include "keymap/scancode_keymap.h"

namespace tarv::keymap {

namespace {

using machine::KeyCode;

// The rows both tables share, as NP2kai lists them (sdl/kbtrans.c).
constexpr std::pair<SdlScancode, KeyCode> kCommonRows[] = {
    {sdl::kPause, 0x60}, {sdl::kPrintScreen, 0x61},
    {58, 0x62}, {59, 0x63}, {60, 0x64}, {61, 0x65}, {62, 0x66}, {63, 0x67}, {64, 0x68}, {65, 0x69},
    {66, 0x6A}, {67, 0x6B},  // F1-F10
    {sdl::kEscape, 0x00},
    {30, 0x01}, {31, 0x02}, {32, 0x03}, {33, 0x04}, {34, 0x05}, {35, 0x06}, {36, 0x07}, {37, 0x08},
    {38, 0x09}, {39, 0x0A},  // 1-9, 0
    {sdl::kMinus, 0x0B}, {sdl::kEquals, 0x0C}, {sdl::kBackspace, 0x0E}, {sdl::kTab, 0x0F},
    {20, 0x10}, {26, 0x11}, {8, 0x12}, {21, 0x13}, {23, 0x14}, {28, 0x15}, {24, 0x16}, {12, 0x17},
    {18, 0x18}, {19, 0x19},  // Q-P
    {sdl::kLeftBracket, 0x1A}, {sdl::kRightBracket, 0x1B}, {sdl::kReturn, 0x1C},
    {sdl::kLCtrl, 0x74}, {sdl::kCapsLock, 0x71},
    {4, 0x1D}, {22, 0x1E}, {7, 0x1F}, {9, 0x20}, {10, 0x21}, {11, 0x22}, {13, 0x23}, {14, 0x24},
    {15, 0x25},  // A-L
    {sdl::kSemicolon, 0x26}, {sdl::kApostrophe, 0x27}, {sdl::kBackslash, 0x28}, {sdl::kLShift, 0x70},
    {29, 0x29}, {27, 0x2A}, {6, 0x2B}, {25, 0x2C}, {5, 0x2D}, {17, 0x2E}, {16, 0x2F},  // Z-M
    {sdl::kComma, 0x30}, {sdl::kPeriod, 0x31}, {sdl::kSlash, 0x32},
    {sdl::kRShift, 0x7D}, {sdl::kLGui, 0x77}, {sdl::kRCtrl, 0x73}, {sdl::kLAlt, 0x51},
    {sdl::kSpace, 0x34}, {sdl::kRAlt, 0x35}, {sdl::kRGui, 0x78}, {sdl::kApplication, 0x79},
    {sdl::kInsert, 0x38}, {sdl::kDelete, 0x39},
    {sdl::kPageUp, 0x36}, {sdl::kPageDown, 0x37},  // before xrollkey's swap
    {sdl::kUp, 0x3A}, {sdl::kLeft, 0x3B}, {sdl::kRight, 0x3C}, {sdl::kDown, 0x3D},
    {sdl::kHome, 0x3E}, {sdl::kEnd, 0x3F},
    {sdl::kKpMinus, 0x40}, {sdl::kKpDivide, 0x41}, {95, 0x42}, {96, 0x43}, {97, 0x44},
    {sdl::kKpMultiply, 0x45}, {92, 0x46}, {93, 0x47}, {94, 0x48}, {sdl::kKpPlus, 0x49},
    {89, 0x4A}, {90, 0x4B}, {91, 0x4C}, {sdl::kKpEquals, 0x4D}, {98, 0x4E},
    {sdl::kKpComma, 0x4F}, {sdl::kKpPeriod, 0x50}, {sdl::kKpEnter, 0x1C},
};

// The 106 table has the ¥ and ro keys; the 101 table puts ¥ on the ` key instead.
constexpr std::pair<SdlScancode, KeyCode> k106Rows[] = {{sdl::kInternational3, 0x0D}, {sdl::kInternational1, 0x33}};
constexpr std::pair<SdlScancode, KeyCode> k101Rows[] = {{sdl::kGrave, 0x0D}};

SdlScancode rolled(SdlScancode scancode, bool xrollkey) {
  if (!xrollkey) return scancode;
  if (scancode == sdl::kPageUp) return sdl::kPageDown;
  if (scancode == sdl::kPageDown) return sdl::kPageUp;
  return scancode;
}

}  // namespace

std::unique_ptr<Keymap> makeNp2kaiKeymap(const Np2kaiSettings& settings) {
  auto keymap = std::make_unique<ScancodeKeymap>("np2kai");
  const auto place = [&](const std::pair<SdlScancode, KeyCode>& row) {
    // The key that NP2kai reads as this row's scancode, xrollkey's swap made.
    keymap->set(rolled(row.first, settings.xrollkey), settings.slots.sent(row.second));
  };
  for (const auto& row : kCommonRows) place(row);
  if (settings.keyboard101) {
    for (const auto& row : k101Rows) place(row);
  } else {
    for (const auto& row : k106Rows) place(row);
  }
  return keymap;
}

}  // namespace tarv::keymap
