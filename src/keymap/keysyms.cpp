#include "keymap/keysyms.h"

#include "encoding/control_characters.h"

namespace tarv::keymap::keysym {

namespace {
constexpr Keysym kUnicodeBase = 0x01000000;
}

std::optional<Keysym> ofCharacter(char32_t c) {
  if (encoding::isControlCharacter(c) || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return std::nullopt;
  if (c <= 0xFF) return static_cast<Keysym>(c);
  if (c == U'‾') return kOverline;
  return kUnicodeBase + static_cast<Keysym>(c);
}

std::optional<char32_t> characterOf(Keysym sym) {
  if ((sym >= 0x20 && sym < 0x7F) || (sym >= 0xA0 && sym <= 0xFF)) return static_cast<char32_t>(sym);
  if (sym == kOverline) return U'‾';
  if (sym > kUnicodeBase + 0xFF && sym <= kUnicodeBase + 0x10FFFF) return static_cast<char32_t>(sym - kUnicodeBase);
  return std::nullopt;
}

}  // namespace tarv::keymap::keysym
