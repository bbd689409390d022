#include "host/display/cursor_moves.h"

#include <cstdlib>

#include "host/display/terminal_sequences.h"

namespace tarv::host::display {

namespace {

// CSI n final, with n left out when it is the default 1.
std::string relative(int count, char final) {
  std::string s = "\x1b[";
  if (count != 1) s += std::to_string(count);
  s += final;
  return s;
}

// On the cursor's row, from a known column or (0) an unknown one; empty where no move along
// the row gets there (an unknown column, and no CHA).
std::string alongRow(int from, int to, bool columnAddress) {
  if (from == to) return {};
  std::string best;
  if (to == 1) {
    best = "\r";
  } else if (columnAddress) {
    sequence::appendCursorColumn(best, to);
  }
  if (from == 0) return best;
  const int distance = std::abs(to - from);
  std::string step = relative(distance, to > from ? 'C' : 'D');
  if (to < from && distance < static_cast<int>(step.size())) step.assign(static_cast<std::size_t>(distance), '\b');
  if (best.empty() || step.size() < best.size()) best = std::move(step);
  return best;
}

std::string absolute(int row, int column) {
  std::string s;
  if (row == 1 && column == 1) return std::string(sequence::kHome);
  // A column left out defaults to 1.
  if (column == 1) return "\x1b[" + std::to_string(row) + "H";
  sequence::appendCursorPosition(s, row, column);
  return s;
}

}  // namespace

void appendCursorMove(std::string& out, CursorPosition from, CursorPosition to, MoveOptions options) {
  if (from == to) return;
  std::string best = absolute(to.row, to.column);
  if (from.row == to.row) {
    std::string along = alongRow(from.column, to.column, options.columnAddress);
    if (!along.empty() && along.size() < best.size()) best = std::move(along);
    const std::string_view redraw = options.redraw;
    if (!redraw.empty() && from.column != 0 && to.column > from.column && redraw.size() < best.size()) {
      out += redraw;
      return;
    }
  } else if (from.row != 0) {
    const int rows = std::abs(to.row - from.row);
    std::string vertical = relative(rows, to.row > from.row ? 'B' : 'A');
    if (options.lineFeed && to.row > from.row && rows < static_cast<int>(vertical.size())) {
      vertical.assign(static_cast<std::size_t>(rows), '\n');
    }
    const std::string along = alongRow(from.column, to.column, options.columnAddress);
    // Up or down keeps the column: a move along the row is needed where it differs, and
    // where none gets there the absolute move stays.
    if (from.column == to.column || !along.empty()) {
      vertical += along;
      if (vertical.size() < best.size()) best = std::move(vertical);
    }
  }
  out += best;
}

}  // namespace tarv::host::display
