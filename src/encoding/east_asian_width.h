#pragma once
// How many columns a terminal gives a character, as far as terminals agree on it: the
// Unicode East Asian Width property, in three classes. Wide and Full-width characters (kana,
// kanji, full-width forms, the ideographic space) take two columns in every terminal;
// Narrow and Half-width ones (ASCII, the yen sign, half-width katakana) take one. Every other
// character is in doubt: Ambiguous ones (Greek, box drawing, arrows, circled digits) are
// drawn narrow by most terminals and wide by those set up for East Asian text; Neutral and
// unassigned ones differ with the terminal's Unicode version; controls, combining marks and
// surrogates have no width of their own.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>

namespace tarv::encoding {

enum class EastAsianWidth : std::uint8_t { InDoubt, Narrow, Wide };

struct EastAsianWidthRange {
  char32_t first;
  char32_t last;
  EastAsianWidth width;
};

// Sorted, disjoint; a code point in none of them is in doubt. Written by
// scripts/gen-east-asian-width. In the header, so that tables of glyphs can be made with
// their widths when the tool is built.
inline constexpr EastAsianWidthRange kEastAsianWidthRanges[] = {
// BEGIN GENERATED RANGES
// Unicode 14.0.0: 142 ranges.
    {0x0020, 0x007E, EastAsianWidth::Narrow},
    {0x00A2, 0x00A3, EastAsianWidth::Narrow},
    {0x00A5, 0x00A6, EastAsianWidth::Narrow},
    {0x00AC, 0x00AC, EastAsianWidth::Narrow},
    {0x00AF, 0x00AF, EastAsianWidth::Narrow},
    {0x1100, 0x115F, EastAsianWidth::Wide},
    {0x20A9, 0x20A9, EastAsianWidth::Narrow},
    {0x231A, 0x231B, EastAsianWidth::Wide},
    {0x2329, 0x232A, EastAsianWidth::Wide},
    {0x23E9, 0x23EC, EastAsianWidth::Wide},
    {0x23F0, 0x23F0, EastAsianWidth::Wide},
    {0x23F3, 0x23F3, EastAsianWidth::Wide},
    {0x25FD, 0x25FE, EastAsianWidth::Wide},
    {0x2614, 0x2615, EastAsianWidth::Wide},
    {0x2648, 0x2653, EastAsianWidth::Wide},
    {0x267F, 0x267F, EastAsianWidth::Wide},
    {0x2693, 0x2693, EastAsianWidth::Wide},
    {0x26A1, 0x26A1, EastAsianWidth::Wide},
    {0x26AA, 0x26AB, EastAsianWidth::Wide},
    {0x26BD, 0x26BE, EastAsianWidth::Wide},
    {0x26C4, 0x26C5, EastAsianWidth::Wide},
    {0x26CE, 0x26CE, EastAsianWidth::Wide},
    {0x26D4, 0x26D4, EastAsianWidth::Wide},
    {0x26EA, 0x26EA, EastAsianWidth::Wide},
    {0x26F2, 0x26F3, EastAsianWidth::Wide},
    {0x26F5, 0x26F5, EastAsianWidth::Wide},
    {0x26FA, 0x26FA, EastAsianWidth::Wide},
    {0x26FD, 0x26FD, EastAsianWidth::Wide},
    {0x2705, 0x2705, EastAsianWidth::Wide},
    {0x270A, 0x270B, EastAsianWidth::Wide},
    {0x2728, 0x2728, EastAsianWidth::Wide},
    {0x274C, 0x274C, EastAsianWidth::Wide},
    {0x274E, 0x274E, EastAsianWidth::Wide},
    {0x2753, 0x2755, EastAsianWidth::Wide},
    {0x2757, 0x2757, EastAsianWidth::Wide},
    {0x2795, 0x2797, EastAsianWidth::Wide},
    {0x27B0, 0x27B0, EastAsianWidth::Wide},
    {0x27BF, 0x27BF, EastAsianWidth::Wide},
    {0x27E6, 0x27ED, EastAsianWidth::Narrow},
    {0x2985, 0x2986, EastAsianWidth::Narrow},
    {0x2B1B, 0x2B1C, EastAsianWidth::Wide},
    {0x2B50, 0x2B50, EastAsianWidth::Wide},
    {0x2B55, 0x2B55, EastAsianWidth::Wide},
    {0x2E80, 0x2E99, EastAsianWidth::Wide},
    {0x2E9B, 0x2EF3, EastAsianWidth::Wide},
    {0x2F00, 0x2FD5, EastAsianWidth::Wide},
    {0x2FF0, 0x2FFB, EastAsianWidth::Wide},
    {0x3000, 0x3029, EastAsianWidth::Wide},
    {0x302E, 0x303E, EastAsianWidth::Wide},
    {0x3041, 0x3096, EastAsianWidth::Wide},
    {0x309B, 0x30FF, EastAsianWidth::Wide},
    {0x3105, 0x312F, EastAsianWidth::Wide},
    {0x3131, 0x318E, EastAsianWidth::Wide},
    {0x3190, 0x31E3, EastAsianWidth::Wide},
    {0x31F0, 0x321E, EastAsianWidth::Wide},
    {0x3220, 0x3247, EastAsianWidth::Wide},
    {0x3250, 0x4DBF, EastAsianWidth::Wide},
    {0x4E00, 0xA48C, EastAsianWidth::Wide},
    {0xA490, 0xA4C6, EastAsianWidth::Wide},
    {0xA960, 0xA97C, EastAsianWidth::Wide},
    {0xAC00, 0xD7A3, EastAsianWidth::Wide},
    {0xF900, 0xFA6D, EastAsianWidth::Wide},
    {0xFA70, 0xFAD9, EastAsianWidth::Wide},
    {0xFE10, 0xFE19, EastAsianWidth::Wide},
    {0xFE30, 0xFE52, EastAsianWidth::Wide},
    {0xFE54, 0xFE66, EastAsianWidth::Wide},
    {0xFE68, 0xFE6B, EastAsianWidth::Wide},
    {0xFF01, 0xFF60, EastAsianWidth::Wide},
    {0xFF61, 0xFFBE, EastAsianWidth::Narrow},
    {0xFFC2, 0xFFC7, EastAsianWidth::Narrow},
    {0xFFCA, 0xFFCF, EastAsianWidth::Narrow},
    {0xFFD2, 0xFFD7, EastAsianWidth::Narrow},
    {0xFFDA, 0xFFDC, EastAsianWidth::Narrow},
    {0xFFE0, 0xFFE6, EastAsianWidth::Wide},
    {0xFFE8, 0xFFEE, EastAsianWidth::Narrow},
    {0x16FE0, 0x16FE3, EastAsianWidth::Wide},
    {0x16FF0, 0x16FF1, EastAsianWidth::Wide},
    {0x17000, 0x187F7, EastAsianWidth::Wide},
    {0x18800, 0x18CD5, EastAsianWidth::Wide},
    {0x18D00, 0x18D08, EastAsianWidth::Wide},
    {0x1AFF0, 0x1AFF3, EastAsianWidth::Wide},
    {0x1AFF5, 0x1AFFB, EastAsianWidth::Wide},
    {0x1AFFD, 0x1AFFE, EastAsianWidth::Wide},
    {0x1B000, 0x1B122, EastAsianWidth::Wide},
    {0x1B150, 0x1B152, EastAsianWidth::Wide},
    {0x1B164, 0x1B167, EastAsianWidth::Wide},
    {0x1B170, 0x1B2FB, EastAsianWidth::Wide},
    {0x1F004, 0x1F004, EastAsianWidth::Wide},
    {0x1F0CF, 0x1F0CF, EastAsianWidth::Wide},
    {0x1F18E, 0x1F18E, EastAsianWidth::Wide},
    {0x1F191, 0x1F19A, EastAsianWidth::Wide},
    {0x1F200, 0x1F202, EastAsianWidth::Wide},
    {0x1F210, 0x1F23B, EastAsianWidth::Wide},
    {0x1F240, 0x1F248, EastAsianWidth::Wide},
    {0x1F250, 0x1F251, EastAsianWidth::Wide},
    {0x1F260, 0x1F265, EastAsianWidth::Wide},
    {0x1F300, 0x1F320, EastAsianWidth::Wide},
    {0x1F32D, 0x1F335, EastAsianWidth::Wide},
    {0x1F337, 0x1F37C, EastAsianWidth::Wide},
    {0x1F37E, 0x1F393, EastAsianWidth::Wide},
    {0x1F3A0, 0x1F3CA, EastAsianWidth::Wide},
    {0x1F3CF, 0x1F3D3, EastAsianWidth::Wide},
    {0x1F3E0, 0x1F3F0, EastAsianWidth::Wide},
    {0x1F3F4, 0x1F3F4, EastAsianWidth::Wide},
    {0x1F3F8, 0x1F43E, EastAsianWidth::Wide},
    {0x1F440, 0x1F440, EastAsianWidth::Wide},
    {0x1F442, 0x1F4FC, EastAsianWidth::Wide},
    {0x1F4FF, 0x1F53D, EastAsianWidth::Wide},
    {0x1F54B, 0x1F54E, EastAsianWidth::Wide},
    {0x1F550, 0x1F567, EastAsianWidth::Wide},
    {0x1F57A, 0x1F57A, EastAsianWidth::Wide},
    {0x1F595, 0x1F596, EastAsianWidth::Wide},
    {0x1F5A4, 0x1F5A4, EastAsianWidth::Wide},
    {0x1F5FB, 0x1F64F, EastAsianWidth::Wide},
    {0x1F680, 0x1F6C5, EastAsianWidth::Wide},
    {0x1F6CC, 0x1F6CC, EastAsianWidth::Wide},
    {0x1F6D0, 0x1F6D2, EastAsianWidth::Wide},
    {0x1F6D5, 0x1F6D7, EastAsianWidth::Wide},
    {0x1F6DD, 0x1F6DF, EastAsianWidth::Wide},
    {0x1F6EB, 0x1F6EC, EastAsianWidth::Wide},
    {0x1F6F4, 0x1F6FC, EastAsianWidth::Wide},
    {0x1F7E0, 0x1F7EB, EastAsianWidth::Wide},
    {0x1F7F0, 0x1F7F0, EastAsianWidth::Wide},
    {0x1F90C, 0x1F93A, EastAsianWidth::Wide},
    {0x1F93C, 0x1F945, EastAsianWidth::Wide},
    {0x1F947, 0x1F9FF, EastAsianWidth::Wide},
    {0x1FA70, 0x1FA74, EastAsianWidth::Wide},
    {0x1FA78, 0x1FA7C, EastAsianWidth::Wide},
    {0x1FA80, 0x1FA86, EastAsianWidth::Wide},
    {0x1FA90, 0x1FAAC, EastAsianWidth::Wide},
    {0x1FAB0, 0x1FABA, EastAsianWidth::Wide},
    {0x1FAC0, 0x1FAC5, EastAsianWidth::Wide},
    {0x1FAD0, 0x1FAD9, EastAsianWidth::Wide},
    {0x1FAE0, 0x1FAE7, EastAsianWidth::Wide},
    {0x1FAF0, 0x1FAF6, EastAsianWidth::Wide},
    {0x20000, 0x2A6DF, EastAsianWidth::Wide},
    {0x2A700, 0x2B738, EastAsianWidth::Wide},
    {0x2B740, 0x2B81D, EastAsianWidth::Wide},
    {0x2B820, 0x2CEA1, EastAsianWidth::Wide},
    {0x2CEB0, 0x2EBE0, EastAsianWidth::Wide},
    {0x2F800, 0x2FA1D, EastAsianWidth::Wide},
    {0x30000, 0x3134A, EastAsianWidth::Wide},
// END GENERATED RANGES
};

// The look-up below needs the ranges sorted and disjoint.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kEastAsianWidthRanges); ++i) {
    if (kEastAsianWidthRanges[i].first > kEastAsianWidthRanges[i].last) return false;
    if (i > 0 && kEastAsianWidthRanges[i - 1].last >= kEastAsianWidthRanges[i].first) return false;
  }
  return true;
}());
// ASCII text, most of any screen, is the first range.
static_assert(kEastAsianWidthRanges[0].first == 0x20 && kEastAsianWidthRanges[0].last == 0x7E &&
              kEastAsianWidthRanges[0].width == EastAsianWidth::Narrow);

constexpr EastAsianWidth eastAsianWidth(char32_t codePoint) {
  if (codePoint >= 0x20 && codePoint <= 0x7E) return EastAsianWidth::Narrow;
  const auto* it = std::upper_bound(std::begin(kEastAsianWidthRanges), std::end(kEastAsianWidthRanges), codePoint,
                                    [](char32_t cp, const EastAsianWidthRange& r) { return cp < r.first; });
  if (it == std::begin(kEastAsianWidthRanges)) return EastAsianWidth::InDoubt;
  --it;
  return codePoint <= it->last ? it->width : EastAsianWidth::InDoubt;
}

// Columns where terminals agree: 1 or 2; 0 when the width is in doubt.
constexpr int agreedColumns(EastAsianWidth width) {
  return width == EastAsianWidth::Wide ? 2 : width == EastAsianWidth::Narrow ? 1 : 0;
}

}  // namespace tarv::encoding
