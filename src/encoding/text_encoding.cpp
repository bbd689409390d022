/*
 * Converts between UTF-8 and Shift-JIS one character at a time, with the code point as the middle
 * step. Bad input is treated differently in each direction: towards Shift-JIS the whole text is
 * refused, towards UTF-8 the bad byte is replaced and reading goes on. The helper for fixed texts
 * turns a refusal into an abort.
 */
#include "encoding/text_encoding.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "encoding/cp932_characters.h"
#include "encoding/shift_jis.h"
#include "encoding/utf8.h"

namespace tarv::encoding {

namespace {

// The tag characters, which the converter writes as nothing.
constexpr bool isDroppedTag(char32_t c) { return c >= 0xE0000 && c <= 0xE007F; }

// Single-byte forms come back as values up to 0xFF, which is how the caller tells them from pairs:
// U+FF71 gives 0xB1.
std::optional<std::uint16_t> formOf(char32_t c) {
  if (c < 0x80) return static_cast<std::uint16_t>(c);
  if (isHalfWidthKatakana(c)) return halfWidthKatakanaByteOf(c);
  return cp932CodeOf(c);
}

// The character of one Shift-JIS byte, or of the pair a lead byte begins; length 0 where the
// bytes at the start of `sjis` begin none.
Utf8Step characterAt(std::string_view sjis) {
  const auto b = static_cast<std::uint8_t>(sjis[0]);
  if (b < 0x80) return {b, 1};
  if (isHalfWidthKatakanaByte(b)) return {halfWidthKatakanaOf(b), 1};
  // The size test has to precede the read of the second byte; a lead byte that ends the text
  // begins no character.
  if (!isShiftJisLeadByte(b) || sjis.size() < 2 || !isShiftJisTrailByte(static_cast<std::uint8_t>(sjis[1]))) {
    return {0, 0};
  }
  // For example 0x88 0x9F becomes JIS 0x30, 0x21. A table result of 0 means no character there,
  // and is passed on as length 0.
  const auto [j1, j2] = shiftJisToJis(b, static_cast<std::uint8_t>(sjis[1]));
  const char32_t c = cp932Character(j1, j2);
  return {c, c != 0 ? 2U : 0U};
}

}  // namespace

std::optional<std::string> utf8ToShiftJis(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Step step = decodeUtf8(utf8);
    if (step.length == 0) return std::nullopt;
    utf8.remove_prefix(step.length);
    if (isDroppedTag(step.codePoint)) continue;
    const std::optional<std::uint16_t> code = formOf(step.codePoint);
    if (!code) return std::nullopt;
    if (*code > 0xFF) out += static_cast<char>(*code >> 8);
    out += static_cast<char>(*code & 0xFF);
  }
  return out;
}

std::string shiftJisToUtf8(std::string_view sjis) {
  std::string out;
  // An estimate for pairs that become three bytes; half-width katakana grow from one byte to
  // three, so the string may still have to grow.
  out.reserve(sjis.size() * 3 / 2);
  while (!sjis.empty()) {
    const Utf8Step step = characterAt(sjis);
    if (step.length == 0) {
      out += "\xEF\xBF\xBD";
      sjis.remove_prefix(1);
      continue;
    }
    out += utf8FormOf(step.codePoint).view();
    sjis.remove_prefix(step.length);
  }
  return out;
}

std::string sjis(std::string_view utf8) {
  auto converted = utf8ToShiftJis(utf8);
  if (!converted) {
    std::fprintf(stderr, "tarv: no Shift-JIS form for the built-in text \"%.*s\"\n",
                 static_cast<int>(utf8.size()), utf8.data());
    std::abort();
  }
  return *converted;
}

}  // namespace tarv::encoding
