#pragma once
// A frame as the terminal shows it, one entry per terminal cell of the screen's part that
// fits: a single-width glyph, or one half of a double-width one, with its style. The
// presenter builds one from the text VRAM, row by row, and keeps the one last sent. Each
// row knows where its blank end begins and how many of its cells show something.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/display/cell_style.h"
#include "machine/text_vram.h"

namespace tarv::host::display {

struct ShownCell {
  enum class Kind : std::uint8_t { Narrow, WideLeft, WideRight };
  std::uint16_t code = machine::kBlankCode;  // Narrow: the byte; wide: the left cell's word
  CellStyle style{};
  Kind kind = Kind::Narrow;
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};
// Four bytes: a frame of 80 by 25 is two pages, the first frame's to touch at the start.
static_assert(sizeof(ShownCell) == 4);

// What an erase leaves: a space in the terminal's own colours.
inline constexpr ShownCell kBlankCell{};

class ShownFrame {
 public:
  // Every cell blank.
  void assign(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), kBlankCell);
    blankFrom_.assign(static_cast<std::size_t>(rows), 1);
    shownCells_.assign(static_cast<std::size_t>(rows), 0);
  }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  bool empty() const { return cells_.empty(); }

  // 1-based, inside the frame. After writing a row's cells, settleRow.
  ShownCell& at(int row, int column) { return cells_[index(row, column)]; }
  const ShownCell& at(int row, int column) const { return cells_[index(row, column)]; }

  // Row `row` as it is in `other`, a frame of the same size.
  void copyRow(const ShownFrame& other, int row) {
    const auto begin = other.cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 1));
    std::copy(begin, begin + columns_, cells_.begin() + static_cast<std::ptrdiff_t>(index(row, 1)));
    blankFrom_[line(row)] = other.blankFrom_[line(row)];
    shownCells_[line(row)] = other.shownCells_[line(row)];
  }
  // The row's cells were written: its blank end and count follow them.
  void settleRow(int row) {
    int from = columns_ + 1;
    while (from > 1 && at(row, from - 1) == kBlankCell) --from;
    int shown = 0;
    for (int c = 1; c < from; ++c) shown += at(row, c) == kBlankCell ? 0 : 1;
    blankFrom_[line(row)] = from;
    shownCells_[line(row)] = shown;
  }

  // The first column from which the row is blank; columns() + 1 when its last cell is not.
  int blankFrom(int row) const { return blankFrom_[line(row)]; }
  // How many cells of the whole frame are not blank.
  int shownCells() const {
    int total = 0;
    for (const int n : shownCells_) total += n;
    return total;
  }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column - 1);
  }
  static std::size_t line(int row) { return static_cast<std::size_t>(row - 1); }

  int rows_ = 0;
  int columns_ = 0;
  std::vector<ShownCell> cells_;
  std::vector<int> blankFrom_;   // index row - 1
  std::vector<int> shownCells_;  // index row - 1
};

}  // namespace tarv::host::display
