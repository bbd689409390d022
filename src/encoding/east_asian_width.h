#pragma once
// How many columns a terminal gives a character, as far as terminals agree on it: the
// Unicode East Asian Width property, in three classes. Wide and Full-width characters (kana,
// kanji, full-width forms, the ideographic space) take two columns in every terminal;
// Narrow and Half-width ones (ASCII, the yen sign, half-width katakana) take one. Every other
// character is in doubt: Ambiguous ones (Greek, box drawing, arrows, circled digits) are
// drawn narrow by most terminals and wide by those set up for East Asian text; Neutral and
// unassigned ones differ with the terminal's Unicode version; controls, combining marks and
// surrogates have no width of their own.

#include <cstdint>

namespace tarv::encoding {

enum class EastAsianWidth : std::uint8_t { InDoubt, Narrow, Wide };

EastAsianWidth eastAsianWidth(char32_t codePoint);

// Columns where terminals agree: 1 or 2; 0 when the width is in doubt.
constexpr int agreedColumns(EastAsianWidth width) {
  return width == EastAsianWidth::Wide ? 2 : width == EastAsianWidth::Narrow ? 1 : 0;
}

}  // namespace tarv::encoding
