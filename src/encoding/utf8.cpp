/*
 * Decodes one character strictly from the front of a text and encodes code points back to bytes.
 * Callers advance by the returned length, and length 0 is the one sign of failure.
 */
#include "encoding/utf8.h"

namespace tarv::encoding {

Utf8Step decodeUtf8(std::string_view text) {
  if (text.empty()) return {0, 0};
  const std::optional<Utf8Lead> lead = utf8Lead(static_cast<std::uint8_t>(text[0]));
  if (!lead) return {0, 0};
  const std::size_t length = static_cast<std::size_t>(lead->continuations) + 1;
  // Checked before the loop so that a character cut off by the end of the text fails instead of
  // being read past it.
  if (text.size() < length) return {0, 0};
  char32_t cp = lead->bits;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (!isUtf8Continuation(b)) return {0, 0};
    // Each continuation byte adds six low bits: E3 81 82 goes 0x3, 0xC1, 0x3042.
    cp = (cp << 6) | (b & 0x3F);
  }
  // Overlong forms show only in the finished value: E0 80 80 gives 0, below the 0x800 its length
  // requires.
  if (!isUtf8Character(cp, *lead)) return {0, 0};
  return {cp, length};
}

std::optional<char32_t> singleUtf8Character(std::string_view utf8) {
  const Utf8Step step = decodeUtf8(utf8);
  // Length 0 needs its own test, since for an empty text it would equal the size.
  if (step.length == 0 || step.length != utf8.size()) return std::nullopt;
  return step.codePoint;
}

std::string encodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

}  // namespace tarv::encoding
