#pragma once
// UTF-8, strictly: overlong forms, surrogates and values above U+10FFFF are not characters.
// Whole texts are stepped through a character at a time; a decoder fed one byte at a time
// reads each character's lead byte with utf8Lead.

#include <array>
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
constexpr Utf8Step decodeUtf8(std::string_view text) {
  if (text.empty()) return {0, 0};
  const std::optional<Utf8Lead> lead = utf8Lead(static_cast<std::uint8_t>(text[0]));
  if (!lead) return {0, 0};
  const std::size_t length = static_cast<std::size_t>(lead->continuations) + 1;
  if (text.size() < length) return {0, 0};
  char32_t cp = lead->bits;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (!isUtf8Continuation(b)) return {0, 0};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (!isUtf8Character(cp, *lead)) return {0, 0};
  return {cp, length};
}

// The code point when `utf8` is exactly one character; nothing otherwise.
constexpr std::optional<char32_t> singleUtf8Character(std::string_view utf8) {
  const Utf8Step step = decodeUtf8(utf8);
  if (step.length == 0 || step.length != utf8.size()) return std::nullopt;
  return step.codePoint;
}

// A character's UTF-8 form held in place, for tables made when the tool is built.
struct Utf8Form {
  std::array<char, 4> bytes{};
  std::uint8_t length = 0;
  constexpr std::string_view view() const { return {bytes.data(), length}; }
};

// The UTF-8 form of a character (a code point of at most U+10FFFF that is no surrogate).
constexpr Utf8Form utf8FormOf(char32_t c) {
  Utf8Form f;
  auto put = [&f](char32_t bits) { f.bytes[f.length++] = static_cast<char>(bits); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return f;
}

inline std::string encodeUtf8(char32_t codePoint) { return std::string(utf8FormOf(codePoint).view()); }

}  // namespace tarv::encoding
