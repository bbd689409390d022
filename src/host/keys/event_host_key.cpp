#include "host/keys/event_host_key.h"

#include "keymap/keysyms.h"
#include "keymap/places.h"

namespace tarv::host::keys {

namespace {

using keymap::Place;
namespace place = keymap::place;

std::optional<Place> namedKeyPlace(HostKey key) {
  switch (key) {
    case HostKey::Escape: return place::kEsc;
    case HostKey::Enter: return place::kEnter;
    case HostKey::Tab: return place::kTab;
    case HostKey::Backspace: return place::kBackspace;
    case HostKey::Up: return place::kUp;
    case HostKey::Down: return place::kDown;
    case HostKey::Left: return place::kLeft;
    case HostKey::Right: return place::kRight;
    case HostKey::Home: return place::kHome;
    case HostKey::End: return place::kEnd;
    case HostKey::Insert: return place::kInsert;
    case HostKey::Delete: return place::kDelete;
    case HostKey::PageUp: return place::kPageUp;
    case HostKey::PageDown: return place::kPageDown;
    case HostKey::Pause: return place::kPause;
    case HostKey::PrintScreen: return place::kSysRq;
    case HostKey::LeftShift: return place::kLeftShift;
    case HostKey::RightShift: return place::kRightShift;
    case HostKey::LeftControl: return place::kLeftCtrl;
    case HostKey::RightControl: return place::kRightCtrl;
    // Meta is X's name for Alt with Shift; AltGr is the right Alt key of the layouts that have it.
    case HostKey::LeftAlt: case HostKey::LeftMeta: return place::kLeftAlt;
    case HostKey::RightAlt: case HostKey::RightMeta: case HostKey::AltGraph: return place::kRightAlt;
    case HostKey::CapsLock: return place::kCapsLock;
    default: return std::nullopt;
  }
}

std::optional<Place> keypadPlace(char32_t c) {
  switch (c) {
    case '*': return place::kKpAsterisk;
    case '-': return place::kKpMinus;
    case '+': return place::kKpPlus;
    case '.': return place::kKpDot;
    case '/': return place::kKpSlash;
    case '=': return place::kKpEqual;
    case ',': return place::kKpComma;
    case '\r': return place::kKpEnter;
    case '0': return place::kKp0;
    case '7': return place::kKp7;
    case '8': return place::kKp8;
    case '9': return place::kKp9;
    case '4': return place::kKp4;
    case '5': return place::kKp5;
    case '6': return place::kKp6;
    case '1': return place::kKp1;
    case '2': return place::kKp2;
    case '3': return place::kKp3;
    default: return std::nullopt;
  }
}

std::optional<keymap::Keysym> keypadSign(char32_t c) {
  namespace ks = keymap::keysym;
  switch (c) {
    case '*': return ks::kKpMultiply;
    case '-': return ks::kKpSubtract;
    case '+': return ks::kKpAdd;
    case '.': return ks::kKpDecimal;
    case '/': return ks::kKpDivide;
    case '=': return ks::kKpEqual;
    case ',': return ks::kKpSeparator;
    case '\r': return ks::kKpEnter;
    default: return std::nullopt;
  }
}

keymap::TypedOn at(const keymap::HostLayout& layout, Place p, bool shifted = false) {
  return keymap::TypedOn{layout.keyAt(p), shifted};
}

std::optional<keymap::TypedOn> textKey(const HostKeyEvent& event, const keymap::HostLayout& layout) {
  if (!event.reported) return layout.keyTyping(event.character);
  // What the key types unshifted is the layout's own word for it; the place, from the US
  // key the terminal names as being there, or else the layout's key that types it.
  std::optional<keymap::TypedOn> key;
  if (event.baseKey != 0) key = keymap::usLayout().keyTyping(event.baseKey);
  if (!key) key = layout.keyTyping(event.character);
  keymap::HostKey host = key ? layout.keyAt(key->key.place) : keymap::HostKey{};
  if (const std::optional<keymap::Keysym> sym = keymap::keysym::ofCharacter(event.character)) {
    if (keymap::keysym::folded(*sym) != keymap::keysym::folded(host.symbol)) host.symbol = *sym;
  }
  if (host.place == keymap::kUnknownPlace && host.symbol == keymap::kNoSymbol) return std::nullopt;
  return keymap::TypedOn{host, false};
}

}  // namespace

std::optional<keymap::TypedOn> hostKeyOf(const HostKeyEvent& event, const keymap::HostLayout& layout) {
  if (event.key == HostKey::Character) return textKey(event, layout);
  if (event.key == HostKey::Keypad) {
    const std::optional<Place> p = keypadPlace(event.character);
    if (!p) return std::nullopt;
    // The terminal names the sign a keypad key types, which is the key's own name (a
    // layout may name the comma key KP_Decimal).
    keymap::TypedOn key = at(layout, *p);
    if (const std::optional<keymap::Keysym> sign = keypadSign(event.character)) {
      key.key.symbol = *sign;
      key.key.shiftedSymbol = *sign;
    }
    return key;
  }
  if (isFunctionKey(event.key)) {
    const int n = functionNumber(event.key);
    if (n <= 10) return at(layout, static_cast<Place>(place::kF1 + n - 1));
    if (n <= 12) return at(layout, static_cast<Place>(place::kF11 + n - 11));
    // F13 and above are keys of their own under the keyboard protocol; from a legacy
    // terminal, they are how rxvt and the Linux console send Shift with F3 to F10.
    if (event.reported) return at(layout, static_cast<Place>(place::kF13 + n - 13));
    if (n <= 20) return at(layout, static_cast<Place>(place::kF1 + n - 11), true);
    return std::nullopt;
  }
  if (const std::optional<Place> p = namedKeyPlace(event.key)) return at(layout, *p);
  return std::nullopt;
}

keymap::HostKeyState hostKeyStateOf(const HostKeyEvent& event, const keymap::TypedOn& key) {
  keymap::HostKeyState state;
  state.shift = key.shifted || (event.modifiers & modifier::kShift) != 0;
  // A legacy terminal names the keypad's digits only while Num Lock is on; the keyboard
  // protocol says.
  if (event.reported) state.numLock = (event.modifiers & modifier::kNumLock) != 0;
  return state;
}

}  // namespace tarv::host::keys
