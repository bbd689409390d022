#include "platform/console/text_screen_cells.h"

#include <algorithm>

#include "encoding/shift_jis.h"

namespace tarv::platform::console {

using machine::kBlankAttribute;
using machine::kBlankCode;
using machine::kRightHalfBit;
using machine::kTextColumns;
using machine::TextVram;

namespace {

// The cell at column is about to be overwritten on its own: if it is one half of a
// double-width character, the other half turns into a space. The partner is checked, so a
// stray half (never written by the console) leaves its neighbour alone.
void splitLeftNeighbour(TextVram& vram, int row, int column, std::uint8_t attribute) {
  const std::uint16_t code = vram.code(row, column);
  if (!isRightHalf(code) || column == 1) return;
  if (vram.code(row, column - 1) == (code & ~kRightHalfBit)) {
    vram.setCell(row, column - 1, kBlankCode, attribute);
  }
}

void splitRightNeighbour(TextVram& vram, int row, int column, std::uint8_t attribute) {
  const std::uint16_t code = vram.code(row, column);
  if (!isLeftHalf(code) || column == kTextColumns) return;
  if (vram.code(row, column + 1) == (code | kRightHalfBit)) {
    vram.setCell(row, column + 1, kBlankCode, attribute);
  }
}

}  // namespace

DoubleWidthCodes doubleWidthCodes(std::uint8_t lead, std::uint8_t trail) {
  const auto [j1, j2] = encoding::shiftJisToJis(lead, trail);
  const auto left = static_cast<std::uint16_t>((j2 << 8) | static_cast<std::uint8_t>(j1 - 0x20));
  return {left, static_cast<std::uint16_t>(left | kRightHalfBit)};
}

void putCharacter(TextVram& vram, int row, int column, std::uint8_t b, std::uint8_t attribute) {
  splitLeftNeighbour(vram, row, column, attribute);
  splitRightNeighbour(vram, row, column, attribute);
  vram.setCell(row, column, b, attribute);
}

void putDoubleWidth(TextVram& vram, int row, int column, DoubleWidthCodes codes,
                    std::uint8_t attribute) {
  // Only the outer halves can lose a partner: a character under both new cells is covered.
  splitLeftNeighbour(vram, row, column, attribute);
  splitRightNeighbour(vram, row, column + 1, attribute);
  vram.setCell(row, column, codes.left, attribute);
  vram.setCell(row, column + 1, codes.right, attribute);
}

void putCharacters(TextVram& vram, int row, int column, std::string_view bytes,
                   std::uint8_t attribute) {
  if (bytes.empty()) return;
  const int last = column + static_cast<int>(bytes.size()) - 1;
  splitLeftNeighbour(vram, row, column, attribute);
  splitRightNeighbour(vram, row, last, attribute);
  const std::size_t first = TextVram::cellIndex(row, column);
  std::transform(bytes.begin(), bytes.end(), vram.codes.begin() + static_cast<std::ptrdiff_t>(first),
                 [](char ch) { return static_cast<std::uint16_t>(static_cast<std::uint8_t>(ch)); });
  std::fill_n(vram.attributes.begin() + static_cast<std::ptrdiff_t>(first), bytes.size(),
              std::uint16_t{attribute});
  vram.markWritten(row, row);
}

void scrollRowsUp(TextVram& vram, int top, int bottom) {
  const auto from = static_cast<std::ptrdiff_t>(TextVram::cellIndex(top + 1, 1));
  const auto to = static_cast<std::ptrdiff_t>(TextVram::cellIndex(bottom + 1, 1));
  const auto dest = static_cast<std::ptrdiff_t>(TextVram::cellIndex(top, 1));
  std::copy(vram.codes.begin() + from, vram.codes.begin() + to, vram.codes.begin() + dest);
  std::copy(vram.attributes.begin() + from, vram.attributes.begin() + to,
            vram.attributes.begin() + dest);
  vram.markWritten(top, bottom - 1);
  vram.blankRows(bottom, bottom);
}

}  // namespace tarv::platform::console
