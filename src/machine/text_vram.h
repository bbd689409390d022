#pragma once
// The PC-9801 text VRAM: one code word and one attribute word per cell, 80 cells a row,
// row after row. Plain data; the text screen operations write it and the presenter reads it.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace tarv::machine {

inline constexpr int kTextColumns = 80;
inline constexpr int kTextRows = 25;
inline constexpr std::size_t kTextCells = std::size_t{kTextColumns} * kTextRows;

// A blank cell is a space, white, shown, no effects, whatever the colour in force.
inline constexpr std::uint16_t kBlankCode = 0x0020;
inline constexpr std::uint16_t kBlankAttribute = 0x00E1;

// Attribute bits (low byte of the attribute word).
inline constexpr std::uint8_t kAttrShown = 0x01;
inline constexpr std::uint8_t kAttrBlink = 0x02;
inline constexpr std::uint8_t kAttrReverse = 0x04;
inline constexpr std::uint8_t kAttrUnderline = 0x08;
inline constexpr std::uint8_t kAttrVerticalLine = 0x10;
inline constexpr std::uint8_t kAttrBlue = 0x20;
inline constexpr std::uint8_t kAttrRed = 0x40;
inline constexpr std::uint8_t kAttrGreen = 0x80;

// The right cell of a double-width character is the left cell's word with this bit set.
inline constexpr std::uint16_t kRightHalfBit = 0x0080;

// One bit per row, bit r - 1 for row r.
inline constexpr std::uint32_t kAllRows = (std::uint32_t{1} << kTextRows) - 1;
inline constexpr std::uint32_t rowBit(int row) { return std::uint32_t{1} << (row - 1); }

struct TextVram {
  std::array<std::uint16_t, kTextCells> codes;
  std::array<std::uint16_t, kTextCells> attributes;
  // Bumped by every write: whether anything was drawn between two moments.
  std::uint64_t generation = 0;
  // The rows written since the last frame was shown (rowBit). Whoever shows the frames
  // clears it once a frame is out; the presenter looks only at these rows. A new VRAM has
  // every row changed.
  std::uint32_t changedRows = kAllRows;

  TextVram() { clearAll(); }

  // Rows and columns are 1-based, as the text screen counts them.
  static constexpr std::size_t cellIndex(int row, int column) {
    return static_cast<std::size_t>(row - 1) * kTextColumns + static_cast<std::size_t>(column - 1);
  }

  std::uint16_t code(int row, int column) const { return codes[cellIndex(row, column)]; }
  std::uint16_t attribute(int row, int column) const { return attributes[cellIndex(row, column)]; }

  void setCell(int row, int column, std::uint16_t code, std::uint16_t attribute) {
    const std::size_t i = cellIndex(row, column);
    codes[i] = code;
    attributes[i] = attribute;
    markWritten(row, row);
  }

  // Cells of rows first..last were written directly (a block, a scroll): the next frame
  // must look at them.
  void markWritten(int first, int last) {
    if (first <= last) changedRows |= rowBit(last + 1) - rowBit(first);
    ++generation;
  }

  // Rows first..last become blank cells.
  void blankRows(int first, int last) {
    for (int row = first; row <= last; ++row) {
      const std::size_t begin = cellIndex(row, 1);
      std::fill_n(codes.begin() + static_cast<std::ptrdiff_t>(begin), kTextColumns, kBlankCode);
      std::fill_n(attributes.begin() + static_cast<std::ptrdiff_t>(begin), kTextColumns, kBlankAttribute);
    }
    markWritten(first, last);
  }

  void clearAll() {
    codes.fill(kBlankCode);
    attributes.fill(kBlankAttribute);
    markWritten(1, kTextRows);
  }
};

}  // namespace tarv::machine
