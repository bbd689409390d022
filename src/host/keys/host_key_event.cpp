/*
 * Builds one readable line from a key event: the held modifiers, then the key, then bracketed
 * notes on Caps Lock, reporting and event type. describe chooses the key's wording by its kind,
 * with a number for function keys, characterName for text and keypad keys, and keyName for the
 * rest.
 */
#include "host/keys/host_key_event.h"

#include <array>
#include <cstdio>

namespace tarv::host::keys {

namespace {

const char* keyName(HostKey key) {
  // Indexed by the enumerator's value, so the order must match HostKey from Character (0) to
  // PageDown (14). A key added before F1 needs its name at the same place here.
  static constexpr std::array<const char*, 15> kNames = {
      "Character", "Escape", "Enter", "Tab",    "Backspace", "Up",     "Down",    "Left",
      "Right",     "Home",   "End",   "Insert", "Delete",    "PageUp", "PageDown"};
  const auto index = static_cast<std::size_t>(key);
  if (index < kNames.size()) return kNames[index];
  switch (key) {
    case HostKey::Keypad: return "Keypad";
    case HostKey::Pause: return "Pause";
    case HostKey::PrintScreen: return "PrintScreen";
    case HostKey::LeftShift: return "LeftShift";
    case HostKey::RightShift: return "RightShift";
    case HostKey::LeftControl: return "LeftControl";
    case HostKey::RightControl: return "RightControl";
    case HostKey::LeftAlt: return "LeftAlt";
    case HostKey::RightAlt: return "RightAlt";
    case HostKey::LeftMeta: return "LeftMeta";
    case HostKey::RightMeta: return "RightMeta";
    case HostKey::AltGraph: return "AltGraph";
    case HostKey::CapsLock: return "CapsLock";
    // F1 to F20 would end here too, so describe handles them before it calls keyName.
    default: return "?";
  }
}

std::string characterName(char32_t c) {
  char text[16];
  // Control characters, DEL and everything past ASCII are written as code points, so the message
  // stays printable: 0x1B gives U+001B.
  if (c >= 0x20 && c < 0x7F) {
    std::snprintf(text, sizeof text, "'%c'", static_cast<char>(c));
  } else {
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
  }
  return text;
}

}  // namespace

std::string describe(const HostKeyEvent& event) {
  std::string out;
  if (event.modifiers & modifier::kCtrl) out += "Ctrl+";
  if (event.modifiers & modifier::kAlt) out += "Alt+";
  if (event.modifiers & modifier::kShift) out += "Shift+";
  if (isFunctionKey(event.key)) {
    out += "F" + std::to_string(functionNumber(event.key));
  } else if (event.key == HostKey::Character) {
    out += characterName(event.character);
  } else if (event.key == HostKey::Keypad) {
    out += "Keypad " + characterName(event.character);
  } else {
    out += keyName(event.key);
  }
  if (event.modifiers & modifier::kCapsLock) out += " (caps lock on)";
  if (event.reported) out += " (reported)";
  if (event.type == KeyEventType::Repeat) out += " (repeat)";
  if (event.type == KeyEventType::Release) out += " (release)";
  return out;
}

}  // namespace tarv::host::keys
