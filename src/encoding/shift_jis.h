#pragma once
// Shift-JIS byte classes and the standard Shift-JIS <-> JIS X 0208 conversion.

#include <cstdint>
#include <utility>

namespace tarv::encoding {

constexpr bool isShiftJisLeadByte(std::uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// (lead, trail) -> (j1, j2). Any pair converts; JIS bytes outside 0x21-0x7E follow from
// the arithmetic, as the PC-9801 does.
std::pair<std::uint8_t, std::uint8_t> shiftJisToJis(std::uint8_t lead, std::uint8_t trail);
// (j1, j2) -> (lead, trail), for j1 and j2 in 0x21-0x7E.
std::pair<std::uint8_t, std::uint8_t> jisToShiftJis(std::uint8_t j1, std::uint8_t j2);

}  // namespace tarv::encoding
