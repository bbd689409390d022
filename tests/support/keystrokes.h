#pragma once
// Short names for the keystrokes the keyboard tests type, with the bytes the console stores
// for them.

#include <string>
#include <vector>

#include "machine/console_key_table.h"
#include "machine/key_codes.h"
#include "machine/keystroke.h"
#include "platform/keyboard/key_string.h"

namespace tarv::testing::keystrokes {

using machine::Keystroke;
using machine::KeyCode;
namespace key = machine::key;

inline Keystroke down(KeyCode code) { return Keystroke::press(code); }
inline Keystroke up(KeyCode code) { return Keystroke::release(code); }
inline Keystroke text(KeyCode code, std::uint8_t b) { return Keystroke::press(code, b); }
inline Keystroke text(KeyCode code, std::uint8_t b0, std::uint8_t b1) { return Keystroke::press(code, b0, b1); }
// A function or editing key, with the bytes of the console's table.
inline Keystroke special(KeyCode code, bool shift = false) {
  const auto bytes = machine::consoleSpecialKeyBytes(code, shift);
  return Keystroke::press(code, (*bytes)[0], (*bytes)[1]);
}

inline Keystroke letterA() { return text(key::kA, 'a'); }
inline Keystroke letterS() { return text(key::kS, 's'); }
inline Keystroke ctrlS() { return text(key::kS, 0x13); }
inline Keystroke returnKey() { return text(key::kReturn, 0x0D); }
inline Keystroke stop() { return down(key::kStop); }

// "00 48" style, for failure messages.
inline std::string hex(const platform::KeyString& k) {
  static const char* digits = "0123456789ABCDEF";
  std::string out = k.empty() ? "(empty)" : "";
  for (std::size_t i = 0; i < k.size(); ++i) {
    if (i) out += ' ';
    out += digits[k[i] >> 4];
    out += digits[k[i] & 15];
  }
  return out;
}

}  // namespace tarv::testing::keystrokes
