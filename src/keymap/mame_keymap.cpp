// MAME: each key of the pc9801 keyboard's ports (:keyb:KEY0 to KEYF, the row its group, the
// mask its bit) is down while its input sequence is, by default one or two MAME key codes,
// which MAME's SDL layer reads off SDL scancodes. The player's cfg replaces a key's sequence.
// Of a sequence, the alternatives of one key code each play that key; those of several held
// together (a chord) or with NOT are no one host key's and are left out. ro, XFER, KP ,, NFER,
// vf·1 to vf·5, STOP, COPY and カナ have no default, and keypad Enter plays KP =.

#include <algorithm>
#include <utility>

#include "keymap/emulator_keymaps.h"
#include "keymap/scancode_keymap.h"

namespace tarv::keymap {

namespace {

using machine::KeyCode;

// The keyboard's default sequences (src/mame/nec/pc98_kbd.cpp), key by key.
struct DefaultSequence {
  KeyCode code;
  std::string_view first;
  std::string_view second;  // "" for none: `first OR second`
};
constexpr DefaultSequence kDefaults[] = {
    {0x00, "ESC", ""}, {0x01, "1", ""}, {0x02, "2", ""}, {0x03, "3", ""}, {0x04, "4", ""}, {0x05, "5", ""},
    {0x06, "6", ""}, {0x07, "7", ""}, {0x08, "8", ""}, {0x09, "9", ""}, {0x0A, "0", ""},
    {0x0B, "MINUS", ""}, {0x0C, "EQUALS", ""}, {0x0D, "BACKSLASH", ""}, {0x0E, "BACKSPACE", ""},
    {0x0F, "TAB", ""}, {0x10, "Q", ""}, {0x11, "W", ""}, {0x12, "E", ""}, {0x13, "R", ""}, {0x14, "T", ""},
    {0x15, "Y", ""}, {0x16, "U", ""}, {0x17, "I", ""}, {0x18, "O", ""}, {0x19, "P", ""},
    {0x1A, "TILDE", ""}, {0x1B, "OPENBRACE", ""}, {0x1C, "ENTER", ""}, {0x1D, "A", ""}, {0x1E, "S", ""},
    {0x1F, "D", ""}, {0x20, "F", ""}, {0x21, "G", ""}, {0x22, "H", ""}, {0x23, "J", ""}, {0x24, "K", ""},
    {0x25, "L", ""}, {0x26, "COLON", ""}, {0x27, "QUOTE", ""}, {0x28, "CLOSEBRACE", ""},
    {0x29, "Z", ""}, {0x2A, "X", ""}, {0x2B, "C", ""}, {0x2C, "V", ""}, {0x2D, "B", ""}, {0x2E, "N", ""},
    {0x2F, "M", ""}, {0x30, "COMMA", ""}, {0x31, "STOP", ""}, {0x32, "SLASH", ""}, {0x34, "SPACE", ""},
    {0x36, "PGDN", ""}, {0x37, "PGUP", ""}, {0x38, "INSERT", ""}, {0x39, "DEL", ""}, {0x3A, "UP", ""},
    {0x3B, "LEFT", ""}, {0x3C, "RIGHT", ""}, {0x3D, "DOWN", ""}, {0x3E, "HOME", ""}, {0x3F, "END", ""},
    {0x40, "MINUSPAD", ""}, {0x41, "SLASHPAD", ""}, {0x42, "7PAD", ""}, {0x43, "8PAD", ""},
    {0x44, "9PAD", ""}, {0x45, "ASTERISK", ""}, {0x46, "4PAD", ""}, {0x47, "5PAD", ""}, {0x48, "6PAD", ""},
    {0x49, "PLUSPAD", ""}, {0x4A, "1PAD", ""}, {0x4B, "2PAD", ""}, {0x4C, "3PAD", ""},
    {0x4D, "ENTERPAD", ""}, {0x4E, "0PAD", ""}, {0x50, "DELPAD", ""},
    {0x62, "F1", ""}, {0x63, "F2", ""}, {0x64, "F3", ""}, {0x65, "F4", ""}, {0x66, "F5", ""},
    {0x67, "F6", ""}, {0x68, "F7", ""}, {0x69, "F8", ""}, {0x6A, "F9", ""}, {0x6B, "F10", ""},
    {0x70, "LSHIFT", "RSHIFT"}, {0x71, "CAPSLOCK", ""}, {0x73, "LALT", "RALT"}, {0x74, "LCONTROL", "RCONTROL"},
};

// MAME's key codes and the SDL scancodes its SDL layer reads them from
// (src/osd/modules/input/input_common.cpp).
constexpr std::pair<std::string_view, SdlScancode> kKeycodes[] = {
    {"ESC", sdl::kEscape}, {"MINUS", sdl::kMinus}, {"EQUALS", sdl::kEquals}, {"BACKSPACE", sdl::kBackspace},
    {"TAB", sdl::kTab}, {"OPENBRACE", sdl::kLeftBracket}, {"CLOSEBRACE", sdl::kRightBracket},
    {"ENTER", sdl::kReturn}, {"LCONTROL", sdl::kLCtrl}, {"COLON", sdl::kSemicolon}, {"QUOTE", sdl::kApostrophe},
    {"TILDE", sdl::kGrave}, {"LSHIFT", sdl::kLShift}, {"BACKSLASH", sdl::kBackslash},
    {"BACKSLASH2", sdl::kNonUsBackslash}, {"COMMA", sdl::kComma}, {"STOP", sdl::kPeriod}, {"SLASH", sdl::kSlash},
    {"RSHIFT", sdl::kRShift}, {"ASTERISK", sdl::kKpMultiply}, {"LALT", sdl::kLAlt}, {"SPACE", sdl::kSpace},
    {"CAPSLOCK", sdl::kCapsLock}, {"NUMLOCK", sdl::kNumLockClear}, {"SCRLOCK", sdl::kScrollLock},
    {"7PAD", 95}, {"8PAD", 96}, {"9PAD", 97}, {"MINUSPAD", sdl::kKpMinus}, {"4PAD", 92}, {"5PAD", 93},
    {"6PAD", 94}, {"PLUSPAD", sdl::kKpPlus}, {"1PAD", 89}, {"2PAD", 90}, {"3PAD", 91}, {"0PAD", 98},
    {"DELPAD", sdl::kKpPeriod}, {"ENTERPAD", sdl::kKpEnter}, {"RCONTROL", sdl::kRCtrl},
    {"SLASHPAD", sdl::kKpDivide}, {"PRTSCR", sdl::kPrintScreen}, {"RALT", sdl::kRAlt}, {"HOME", sdl::kHome},
    {"UP", sdl::kUp}, {"PGUP", sdl::kPageUp}, {"LEFT", sdl::kLeft}, {"RIGHT", sdl::kRight}, {"END", sdl::kEnd},
    {"DOWN", sdl::kDown}, {"PGDN", sdl::kPageDown}, {"INSERT", sdl::kInsert}, {"DEL", sdl::kDelete},
    {"LWIN", sdl::kLGui}, {"RWIN", sdl::kRGui}, {"MENU", sdl::kApplication}, {"PAUSE", sdl::kPause},
    {"COMMAPAD", sdl::kKpComma}, {"EQUALSPAD", sdl::kKpEquals},
};

constexpr std::string_view kKeycodePrefix = "KEYCODE_";

std::optional<SdlScancode> scancodeOfItem(std::string_view item) {
  if (item.size() == 1 && item[0] >= 'A' && item[0] <= 'Z') return static_cast<SdlScancode>(sdl::kA + (item[0] - 'A'));
  if (item.size() == 1 && item[0] >= '1' && item[0] <= '9') return static_cast<SdlScancode>(sdl::k1 + (item[0] - '1'));
  if (item == "0") return static_cast<SdlScancode>(sdl::k1 + 9);
  if (item.size() >= 2 && item[0] == 'F') {
    unsigned n = 0;
    for (const char c : item.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + static_cast<unsigned>(c - '0');
      if (n > 20) return std::nullopt;
    }
    if (n >= 1 && n <= 12) return static_cast<SdlScancode>(sdl::kF1 + n - 1);
    if (n >= 13 && n <= 20) return static_cast<SdlScancode>(sdl::kF13 + n - 13);
    return std::nullopt;
  }
  for (const auto& [name, scancode] : kKeycodes) {
    if (name == item) return scancode;
  }
  return std::nullopt;
}

}  // namespace

std::optional<SdlScancode> mameKeycodeScancode(std::string_view token) {
  if (token.substr(0, kKeycodePrefix.size()) == kKeycodePrefix) token.remove_prefix(kKeycodePrefix.size());
  return scancodeOfItem(token);
}

std::optional<KeyCode> mamePortKey(std::string_view tag, std::uint32_t mask) {
  constexpr std::string_view kPrefix = ":keyb:KEY";
  if (tag.size() != kPrefix.size() + 1 || tag.substr(0, kPrefix.size()) != kPrefix) return std::nullopt;
  const char row = tag.back();
  int group = -1;
  if (row >= '0' && row <= '9') group = row - '0';
  if (row >= 'A' && row <= 'F') group = row - 'A' + 10;
  if (group < 0 || mask == 0 || (mask & (mask - 1)) != 0 || mask > 0x80) return std::nullopt;
  int bit = 0;
  while ((1u << bit) != mask) ++bit;
  return static_cast<KeyCode>(group * 8 + bit);
}

std::unique_ptr<Keymap> makeMameKeymap(const MameSettings& settings) {
  auto keymap = std::make_unique<ScancodeKeymap>("mame");
  if (settings.keyboardDisabled) return keymap;
  const auto replaced = [&settings](KeyCode code) {
    return std::any_of(settings.sequences.begin(), settings.sequences.end(),
                       [code](const MameKeySequence& s) { return s.code == code; });
  };
  for (const DefaultSequence& d : kDefaults) {
    if (replaced(d.code)) continue;
    for (const std::string_view item : {d.first, d.second}) {
      if (const std::optional<SdlScancode> scancode = item.empty() ? std::nullopt : scancodeOfItem(item)) {
        keymap->add(*scancode, d.code);
      }
    }
  }
  for (const MameKeySequence& sequence : settings.sequences) {
    for (const std::vector<std::string>& alternative : sequence.alternatives) {
      if (alternative.size() != 1) continue;  // a chord, or NOT: no one host key's
      if (const std::optional<SdlScancode> scancode = mameKeycodeScancode(alternative[0])) {
        keymap->add(*scancode, sequence.code);
      }
    }
  }
  return keymap;
}

std::span<const std::string_view> keymapNames() {
  static constexpr std::string_view kNames[] = {"pc98", "np2kai", "xnp2kai", "dosbox-x", "mame"};
  return kNames;
}

}  // namespace tarv::keymap
