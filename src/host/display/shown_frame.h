#pragma once
// A frame as the terminal shows it, one entry per terminal cell of the screen's part that
// fits: a single-width glyph, or one half of a double-width one, with its style. The
// presenter builds one from the text VRAM and keeps the one last sent.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/display/cell_style.h"
#include "machine/text_vram.h"

namespace tarv::host {

struct ShownCell {
  enum class Kind : std::uint8_t { Narrow, WideLeft, WideRight };
  Kind kind = Kind::Narrow;
  std::uint16_t code = machine::kBlankCode;  // Narrow: the byte; wide: the left cell's word
  CellStyle style{};
  friend bool operator==(const ShownCell&, const ShownCell&) = default;
};

// What an erase leaves: a space in the terminal's own colours.
inline constexpr ShownCell kBlankCell{};

class ShownFrame {
 public:
  // Every cell blank.
  void assign(int rows, int columns) {
    rows_ = rows;
    columns_ = columns;
    cells_.assign(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), kBlankCell);
  }
  int rows() const { return rows_; }
  int columns() const { return columns_; }
  bool empty() const { return cells_.empty(); }

  // 1-based, inside the frame.
  ShownCell& at(int row, int column) { return cells_[index(row, column)]; }
  const ShownCell& at(int row, int column) const { return cells_[index(row, column)]; }

 private:
  std::size_t index(int row, int column) const {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(column - 1);
  }

  int rows_ = 0;
  int columns_ = 0;
  std::vector<ShownCell> cells_;
};

}  // namespace tarv::host
