#pragma once
// Shift-JIS byte classes and the standard Shift-JIS <-> JIS X 0208 conversion, constexpr so
// that tables made when the tool is built can use them.

#include <cstdint>
#include <utility>

namespace tarv::encoding {

constexpr bool isShiftJisLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
constexpr bool isShiftJisTrailByte(std::uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The half-width katakana: the single bytes 0xA1-0xDF, U+FF61-U+FF9F in the same order.
constexpr bool isHalfWidthKatakanaByte(std::uint8_t b) { return b >= 0xA1 && b <= 0xDF; }
constexpr bool isHalfWidthKatakana(char32_t c) { return c >= 0xFF61 && c <= 0xFF9F; }
constexpr char32_t halfWidthKatakanaOf(std::uint8_t b) { return 0xFF61 + static_cast<char32_t>(b - 0xA1); }
constexpr std::uint8_t halfWidthKatakanaByteOf(char32_t c) { return static_cast<std::uint8_t>(0xA1 + (c - 0xFF61)); }

// (lead, trail) -> (j1, j2). Any pair converts; JIS bytes outside 0x21-0x7E follow from
// the arithmetic, as the PC-9801 does.
constexpr std::pair<std::uint8_t, std::uint8_t> shiftJisToJis(std::uint8_t lead, std::uint8_t trail) {
  // Each lead byte covers two JIS rows: trail bytes below 0x9F the odd row, the rest the
  // even one. Out-of-range bytes wrap as 8-bit arithmetic does.
  auto j1 = static_cast<std::uint8_t>(((lead - (lead < 0xA0 ? 0x71 : 0xB1)) << 1) + 1);
  auto s2 = trail;
  if (s2 > 0x7F) --s2;
  std::uint8_t j2;
  if (s2 >= 0x9E) {
    ++j1;
    j2 = static_cast<std::uint8_t>(s2 - 0x7D);
  } else {
    j2 = static_cast<std::uint8_t>(s2 - 0x1F);
  }
  return {j1, j2};
}

// (j1, j2) -> (lead, trail), for j1 and j2 in 0x21-0x7E.
constexpr std::pair<std::uint8_t, std::uint8_t> jisToShiftJis(std::uint8_t j1, std::uint8_t j2) {
  const auto lead = static_cast<std::uint8_t>(((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0));
  std::uint8_t trail;
  if (j1 & 1) {
    trail = static_cast<std::uint8_t>(j2 + (j2 >= 0x60 ? 0x20 : 0x1F));
  } else {
    trail = static_cast<std::uint8_t>(j2 + 0x7E);
  }
  return {lead, trail};
}

}  // namespace tarv::encoding
