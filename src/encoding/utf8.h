#pragma once
// UTF-8, strictly: overlong forms, surrogates and values above U+10FFFF are not characters.
// Whole texts are stepped through a character at a time; a decoder fed one byte at a time
// reads each character's lead byte with utf8Lead.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarv::encoding {

// What a lead byte begins: how many continuation bytes follow it, the value bits it carries
// and the smallest code point of that length (anything smaller is an overlong form).
struct Utf8Lead {
  int continuations;
  char32_t bits;
  char32_t smallest;
};

// Nothing for a byte that begins no character: a continuation byte, 0xC0 and 0xC1 (only
// overlong forms start with them) and 0xF5-0xFF (beyond U+10FFFF, or never used).
constexpr std::optional<Utf8Lead> utf8Lead(std::uint8_t b) {
  if (b < 0x80) return Utf8Lead{0, b, 0};
  if (b >= 0xC2 && b <= 0xDF) return Utf8Lead{1, char32_t{b} & 0x1F, 0x80};
  if (b >= 0xE0 && b <= 0xEF) return Utf8Lead{2, char32_t{b} & 0x0F, 0x800};
  if (b >= 0xF0 && b <= 0xF4) return Utf8Lead{3, char32_t{b} & 0x07, 0x10000};
  return std::nullopt;
}

constexpr bool isUtf8Continuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// Whether a decoded value is a character: of its length (`lead`) and neither a surrogate nor
// above U+10FFFF.
constexpr bool isUtf8Character(char32_t codePoint, const Utf8Lead& lead) {
  return codePoint >= lead.smallest && codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF);
}

struct Utf8Step {
  char32_t codePoint;  // valid only when length > 0
  std::size_t length;  // bytes of the character at the start of the text; 0 when none is
};

// The character at the start of `text`; length 0 when its first bytes form no character
// (or `text` is empty).
Utf8Step decodeUtf8(std::string_view text);

// The code point when `utf8` is exactly one character; nothing otherwise.
std::optional<char32_t> singleUtf8Character(std::string_view utf8);

// The UTF-8 form of a character (a code point of at most U+10FFFF that is no surrogate).
std::string encodeUtf8(char32_t codePoint);

}  // namespace tarv::encoding
