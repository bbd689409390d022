/*
 * Decodes a string that must hold a single UTF-8 character: the lead byte fixes the length, trail
 * bytes add six bits each, and range checks come last.
 */
#include "platform/encoding/utf8_character.h"

namespace tarv::encoding {

std::optional<char32_t> singleUtf8Character(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const std::size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (length == 0 || length != utf8.size()) return std::nullopt;
  // A two-byte lead keeps five bits (0x7F >> 2 = 0x1F): C3 A9 gives 3 << 6 | 0x29 = 0xE9.
  char32_t cp = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    cp = cp << 6 | (b & 0x3F);
  }
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kSmallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
  return cp;
}

}  // namespace tarv::encoding
