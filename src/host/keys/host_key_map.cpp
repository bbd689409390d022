#include "host/keys/host_key_map.h"

#include <string>

#include "encoding/shift_jis.h"
#include "encoding/text_encoding.h"
#include "encoding/utf8.h"
#include "keymap/jis_key_layout.h"
#include "machine/console_key_table.h"

namespace tarv::host::keys {

namespace {

using keymap::JisKey;
using keymap::jisCharacterOf;
using keymap::jisKeyFor;
using keymap::keypadKeyFor;
using keymap::unshiftedKeyFor;

namespace key = machine::key;
namespace shift = machine::shift;
using machine::KeyCode;
using machine::Keystroke;

constexpr KeyCode kVf1 = 0x52;  // vf·1; vf·2 follows

Keystroke pressWith(KeyCode code, std::optional<std::uint8_t> byte) {
  return byte ? Keystroke::press(code, *byte) : Keystroke::press(code);
}

// What CTRL with the key that types c stores: the C0 control of letters and of @ [ ¥ ] ^ _,
// nothing for CTRL+@ and CTRL+SPACE (NUL, which the console's reader skips anyway), and the
// character itself for other keys.
std::optional<std::uint8_t> controlByte(char32_t c, std::optional<std::uint8_t> typed) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return static_cast<std::uint8_t>(c & 0x1F);
  switch (c) {
    case '@': case ' ': return std::nullopt;
    case '[': return 0x1B;
    case '\\': return 0x1C;
    case ']': return 0x1D;
    case '^': return 0x1E;
    case '_': return 0x1F;
    default: return typed;
  }
}

std::optional<PlayedKey> playAscii(char32_t c, std::uint8_t hostModifiers) {
  const std::optional<JisKey> layout = jisKeyFor(c);
  if (!layout) return std::nullopt;
  std::uint8_t held = modifierKeysOf(hostModifiers);
  if (layout->shifted) held |= shift::kShift;
  const std::optional<std::uint8_t> typed = jisCharacterOf(layout->keyCode, (held & shift::kShift) != 0);
  const std::optional<std::uint8_t> byte = (held & shift::kCtrl) ? controlByte(c, typed) : typed;
  return PlayedKey{pressWith(layout->keyCode, byte), held};
}

// Text beyond ASCII arrives as an input method delivers it: its Shift-JIS bytes, one
// keystroke per character, on no key of its own. ¥ and ‾ are the JIS X 0201 characters
// 0x5C and 0x7E, typed by their keys.
std::optional<PlayedKey> playText(char32_t c, std::uint8_t hostModifiers) {
  if (c >= 0x80 && c <= 0x9F) return std::nullopt;
  const std::optional<std::string> sjis = encoding::utf8ToShiftJis(encoding::encodeUtf8(c));
  if (!sjis) return std::nullopt;
  const std::uint8_t held = modifierKeysOf(hostModifiers);
  if (sjis->size() == 1) {
    const auto b = static_cast<std::uint8_t>((*sjis)[0]);
    if (b >= 0x20 && b < 0x7F) return playAscii(b, hostModifiers);
    if (encoding::isHalfWidthKatakanaByte(b)) return PlayedKey{Keystroke::press(key::kNone, b), held};
    return std::nullopt;
  }
  if (sjis->size() == 2) {
    const auto lead = static_cast<std::uint8_t>((*sjis)[0]);
    const auto trail = static_cast<std::uint8_t>((*sjis)[1]);
    if (!encoding::isShiftJisLeadByte(lead) || trail < 0x40) return std::nullopt;
    return PlayedKey{Keystroke::press(key::kNone, lead, trail), held};
  }
  return std::nullopt;
}

// A key from the console's special-key table: its two bytes, from the SHIFT row when SHIFT
// is held and the key has one.
PlayedKey playSpecial(KeyCode code, std::uint8_t held, bool withBytes = true) {
  const std::optional<machine::ConsoleKeyBytes> bytes =
      withBytes ? machine::consoleSpecialKeyBytes(code, (held & shift::kShift) != 0) : std::nullopt;
  return PlayedKey{bytes ? Keystroke::press(code, (*bytes)[0], (*bytes)[1]) : Keystroke::press(code), held};
}

std::optional<PlayedKey> playFunctionKey(int n, std::uint8_t held, bool reported) {
  if (reported && n >= 13) {
    // Under the keyboard protocol F13-F15 are those keys: vf·3 to vf·5, which store
    // nothing. The PC-9801 has no key for F16 and above.
    if (n > 15) return std::nullopt;
    return PlayedKey{Keystroke::press(static_cast<KeyCode>(kVf1 + n - 11)), held};
  }
  if (n >= 13) {
    // F13-F20 are how rxvt and the Linux console send SHIFT+F3..F10.
    n -= 10;
    held |= shift::kShift;
  }
  if (n >= 11) {
    // vf·1 and vf·2: the console stores nothing for them; they sense on the matrix only.
    return PlayedKey{Keystroke::press(static_cast<KeyCode>(kVf1 + n - 11)), held};
  }
  // The console's table holds no CTRL or GRPH rows: such a press stores nothing.
  const bool withBytes = (held & (shift::kCtrl | shift::kGrph)) == 0;
  return playSpecial(static_cast<KeyCode>(key::kF1 + n - 1), held, withBytes);
}

// A text key the keyboard protocol names by what it types unshifted: the PC-9801 key in
// that place, typing what that key types there with the SHIFT the report proves (Caps Lock
// turns the letters round), or its control byte with CTRL. A character no key types
// unshifted (another layout's letter) is played as the text it is.
std::optional<PlayedKey> playTextKey(char32_t c, std::uint8_t hostModifiers) {
  const std::optional<KeyCode> code = unshiftedKeyFor(c);
  if (!code) return c < 0x80 ? playAscii(c, hostModifiers) : playText(c, hostModifiers);
  const std::uint8_t held = modifierKeysOf(hostModifiers);
  bool shifted = (held & shift::kShift) != 0;
  const std::optional<std::uint8_t> plain = jisCharacterOf(*code, false);
  const bool letter = plain && *plain >= 'a' && *plain <= 'z';
  if (letter && (hostModifiers & modifier::kCapsLock)) shifted = !shifted;
  const std::optional<std::uint8_t> typed = jisCharacterOf(*code, shifted);
  const std::optional<std::uint8_t> byte =
      (held & shift::kCtrl) ? (plain ? controlByte(*plain, typed) : std::nullopt) : typed;
  return PlayedKey{pressWith(*code, byte), held};
}

}  // namespace

std::uint8_t modifierKeysOf(std::uint8_t hostModifiers) {
  std::uint8_t held = 0;
  if (hostModifiers & modifier::kShift) held |= shift::kShift;
  if (hostModifiers & modifier::kAlt) held |= shift::kGrph;
  if (hostModifiers & modifier::kCtrl) held |= shift::kCtrl;
  return held;
}

std::optional<PlayedKey> playHostKey(const HostKeyEvent& event) {
  const std::uint8_t held = modifierKeysOf(event.modifiers);
  switch (event.key) {
    case HostKey::Character: {
      const char32_t c = event.character;
      // Ctrl+C is the STOP key, which the terminal has no other way to send.
      if ((event.modifiers & modifier::kCtrl) && (c == 'c' || c == 'C')) {
        return PlayedKey{Keystroke::press(key::kStop), 0};
      }
      if (event.reported) return playTextKey(c, event.modifiers);
      return c < 0x80 ? playAscii(c, event.modifiers) : playText(c, event.modifiers);
    }
    case HostKey::Escape: return PlayedKey{Keystroke::press(key::kEsc, 0x1B), held};
    case HostKey::Enter: return PlayedKey{Keystroke::press(key::kReturn, 0x0D), held};
    case HostKey::Tab: return PlayedKey{Keystroke::press(key::kTab, 0x09), held};
    case HostKey::Backspace: return PlayedKey{Keystroke::press(key::kBackspace, 0x08), held};
    case HostKey::Up: return playSpecial(key::kUp, held);
    case HostKey::Down: return playSpecial(key::kDown, held);
    case HostKey::Left: return playSpecial(key::kLeft, held);
    case HostKey::Right: return playSpecial(key::kRight, held);
    case HostKey::Home: return playSpecial(key::kHomeClr, held);
    case HostKey::End: return playSpecial(key::kHelp, held);
    case HostKey::Insert: return playSpecial(key::kIns, held);
    case HostKey::Delete: return playSpecial(key::kDel, held);
    case HostKey::PageUp: return playSpecial(key::kRollDown, held);
    case HostKey::PageDown: return playSpecial(key::kRollUp, held);
    case HostKey::Keypad: {
      if (event.character == '\r') return PlayedKey{Keystroke::press(key::kReturn, 0x0D), held};
      const std::optional<KeyCode> code = keypadKeyFor(event.character);
      if (!code) return std::nullopt;
      return PlayedKey{Keystroke::press(*code, static_cast<std::uint8_t>(event.character)), held};
    }
    case HostKey::Pause: return PlayedKey{Keystroke::press(key::kStop), 0};
    case HostKey::PrintScreen: return PlayedKey{Keystroke::press(key::kCopy), held};
    // The modifier and lock keys alone: their own PC-9801 keys, which store nothing.
    case HostKey::LeftShift: case HostKey::RightShift: return PlayedKey{Keystroke::press(key::kShift), 0};
    case HostKey::LeftControl: case HostKey::RightControl: return PlayedKey{Keystroke::press(key::kCtrl), 0};
    case HostKey::LeftAlt: case HostKey::RightAlt: case HostKey::LeftMeta: case HostKey::RightMeta:
    case HostKey::AltGraph:
      return PlayedKey{Keystroke::press(key::kGrph), 0};
    case HostKey::CapsLock: return PlayedKey{Keystroke::press(key::kCaps), 0};
    default:
      if (isFunctionKey(event.key)) return playFunctionKey(functionNumber(event.key), held, event.reported);
      return std::nullopt;
  }
}

}  // namespace tarv::host::keys
