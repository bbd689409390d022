#pragma once
// The text screen's cell-level writes into the text VRAM: characters in the PC-9801 cell
// encoding and the scrolling of a band of rows. Every write keeps double-width
// characters whole: a half that loses its other half becomes a space.

#include <cstdint>
#include <string_view>

#include "machine/text_vram.h"

namespace tarv::platform::console {

// The two code words of a double-width character: JIS j1 - 0x20 in the low byte and j2 in
// the high byte, the right cell the same with bit 7 of the low byte set.
struct DoubleWidthCodes {
  std::uint16_t left;
  std::uint16_t right;
};
DoubleWidthCodes doubleWidthCodes(std::uint8_t lead, std::uint8_t trail);

// A code word of a double-width character: the high byte holds j2.
constexpr bool isDoubleWidthCode(std::uint16_t code) { return (code & 0xFF00) != 0; }
constexpr bool isLeftHalf(std::uint16_t code) {
  return isDoubleWidthCode(code) && (code & machine::kRightHalfBit) == 0;
}
constexpr bool isRightHalf(std::uint16_t code) {
  return isDoubleWidthCode(code) && (code & machine::kRightHalfBit) != 0;
}

// The single-byte character b in column 1-80 of a row.
void putCharacter(machine::TextVram& vram, int row, int column, std::uint8_t b,
                  std::uint8_t attribute);
// A double-width character in columns column and column + 1 (column 1-79).
void putDoubleWidth(machine::TextVram& vram, int row, int column, DoubleWidthCodes codes,
                    std::uint8_t attribute);
// Single-byte characters from column on, all within the row; one write of the block.
void putCharacters(machine::TextVram& vram, int row, int column, std::string_view bytes,
                   std::uint8_t attribute);

// Rows top + 1..bottom move up by one, codes and attributes alike; row bottom becomes blank.
void scrollRowsUp(machine::TextVram& vram, int top, int bottom);

}  // namespace tarv::platform::console
