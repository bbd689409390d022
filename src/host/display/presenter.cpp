#include "host/display/presenter.h"

#include <algorithm>

#include "host/display/cursor_moves.h"
#include "host/display/screen_view.h"
#include "host/display/terminal_sequences.h"

namespace tarv::host {

namespace {
constexpr int kScreenRows = machine::kTextRows;
constexpr int kScreenColumns = machine::kTextColumns;

// The notice a terminal smaller than the screen shows on its last row, in the shorter form
// or cut when the terminal is too narrow for it.
std::string smallTerminalNotice(TerminalSize size) {
  const std::string needed = std::to_string(kScreenColumns) + "x" + std::to_string(kViewRows);
  const std::string actual = std::to_string(size.columns) + "x" + std::to_string(size.rows);
  std::string text = "tarv needs an " + needed + " terminal (this one is " + actual + ")";
  if (text.size() > static_cast<std::size_t>(size.columns)) text = "tarv needs " + needed + ", not " + actual;
  text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(size.columns, 0))));
  return text;
}

}  // namespace

void Presenter::resize(TerminalSize size) {
  if (size.rows <= 0 || size.columns <= 0) size = TerminalSize{};
  if (size == size_ && !front_.empty()) return;
  size_ = size;
  fullRepaint_ = true;
}

void Presenter::layout() {
  notice_ = size_.rows < kViewRows || size_.columns < kScreenColumns;
  shownColumns_ = std::min(size_.columns, kScreenColumns);
  // The notice takes the terminal's last row; when that row is one of the screen's, the
  // screen loses it. Without a notice, a terminal one row short shows a view of 24 rows.
  shownRows_ = std::min(size_.rows - (notice_ && size_.rows <= kScreenRows ? 1 : 0), kScreenRows);
  shownRows_ = std::max(shownRows_, 0);
  front_.assign(shownRows_, shownColumns_);
  back_.assign(shownRows_, shownColumns_);
  blank_.assign(shownRows_, shownColumns_);
}

std::uint32_t Presenter::terminalRowsOf(std::uint32_t screenRows) const {
  const std::uint32_t shown = shownRows_ >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << shownRows_) - 1;
  return (screenRows >> (firstRow_ - 1)) & shown;
}

void Presenter::buildRow(const machine::TextVram& vram, int r) {
  const int row = r + firstRow_ - 1;
  for (int c = 1; c <= shownColumns_; ++c) {
    const std::uint16_t code = vram.code(row, c);
    const auto attribute = static_cast<std::uint8_t>(vram.attribute(row, c));
    ShownCell& cell = back_.at(r, c);
    cell = ShownCell{};
    if ((attribute & machine::kAttrShown) == 0) continue;  // hidden: a plain blank
    cell.style = styleOfAttribute(attribute);
    if ((code >> 8) == 0) {
      cell.code = code;
      continue;
    }
    // A left half shows its character only with its own right half beside it, inside
    // what the terminal shows; any half on its own is a blank.
    if ((code & machine::kRightHalfBit) == 0 && c < shownColumns_ &&
        vram.code(row, c + 1) == (code | machine::kRightHalfBit)) {
      cell.kind = ShownCell::Kind::WideLeft;
      cell.code = code;
      ShownCell& right = back_.at(r, c + 1);
      right = cell;
      right.kind = ShownCell::Kind::WideRight;
      ++c;
    }
  }
  back_.settleRow(r);
}

void Presenter::build(const machine::TextVram& vram, std::uint32_t rows) {
  for (int r = 1; r <= shownRows_; ++r) {
    if ((rows & machine::rowBit(r)) != 0) buildRow(vram, r);
  }
}

void Presenter::render(const machine::TextVram& vram, std::string& out) {
  if (stage_ == Stage::Ended) return;
  // Nothing changed: the terminal shows the frame already, or, before the first frame, the
  // shell's screen, which stays until the tool has written something.
  if (vram.changedRows == 0 && (!fullRepaint_ || stage_ == Stage::ShellScreen)) return;
  if (fullRepaint_) layout();
  // The rows in view follow what the screen holds (with a notice, the screen shows from its
  // top); a switch repaints in full, so that no row of the old view is left standing
  // shifted by one.
  const int first = notice_ ? 1 : host::firstShownRow(vram, shownRows_, firstRow_);
  if (first != firstRow_) {
    firstRow_ = first;
    if (!fullRepaint_) layout();
    fullRepaint_ = true;
  }
  const bool repainting = fullRepaint_;
  if (fullRepaint_) {
    out += sequence::kResetStyle;
    out += sequence::kHideCursor;
    out += sequence::kAutowrapOff;
    out += sequence::kEraseScreen;
    // Where the cursor stands is not known (some terminals send it home on an erase): the
    // first move is absolute.
    terminal_ = TerminalState{.cursor = {}, .style = kPlainStyle};
    if (notice_) {
      sequence::appendCursorPosition(out, size_.rows, 1);
      appendStyleChange(out, terminal_.style, CellStyle{.reverse = true});
      out += smallTerminalNotice(size_);
      terminal_ = TerminalState{.cursor = {size_.rows, 0}, .style = CellStyle{.reverse = true}};
    }
    fullRepaint_ = false;
  }
  // The front and the back buffer are the same frame but for the rows built now.
  const std::uint32_t rows = repainting ? terminalRowsOf(machine::kAllRows) : terminalRowsOf(vram.changedRows);
  build(vram, rows);
  const PaintOptions options{
      .terminalColumns = size_.columns, .mayEraseBelow = !notice_, .lineFeed = lineFeed_, .rows = rows};
  TerminalState state = terminal_;
  std::string bytes;
  paintFrame(front_, back_, options, state, bytes);
  if (!repainting && !notice_) {
    // The same frame on an erased screen, for when most of it changes: the whole screen
    // erased where the cursor stands, or the cursor sent home and all below it erased.
    // Every cell that is not blank costs at least a byte on an erased screen.
    const auto shownCells = static_cast<std::size_t>(back_.shownCells());
    for (const bool fromHome : {false, true}) {
      TerminalState erasedState = terminal_;
      std::string erased;
      appendStyleChange(erased, erasedState.style, kPlainStyle);
      erasedState.style = kPlainStyle;
      if (fromHome) {
        appendCursorMove(erased, erasedState.cursor, {1, 1});
        erasedState.cursor = {1, 1};
        erased += sequence::kEraseBelow;
      } else {
        erased += sequence::kEraseScreen;
      }
      if (erased.size() + shownCells >= bytes.size()) continue;
      PaintOptions everyRow = options;
      everyRow.rows = terminalRowsOf(machine::kAllRows);
      paintFrame(blank_, back_, everyRow, erasedState, erased);
      if (erased.size() < bytes.size()) {
        bytes.swap(erased);
        state = erasedState;
      }
    }
  }
  out += bytes;
  terminal_ = state;
  for (int r = 1; r <= shownRows_; ++r) {
    if ((rows & machine::rowBit(r)) != 0) front_.copyRow(back_, r);
  }
  stage_ = Stage::Frames;
}

int Presenter::lowestUsedTerminalRow() const {
  for (int r = shownRows_; r >= 1; --r) {
    for (int c = 1; c <= shownColumns_; ++c) {
      if (!(front_.at(r, c) == kBlankCell)) return r;
    }
  }
  return 0;
}

int Presenter::lowestUsedRow() const {
  const int lowest = lowestUsedTerminalRow();
  return lowest == 0 ? 0 : lowest + firstRow_ - 1;
}

void Presenter::appendOwnLook(std::string& out) const {
  if (notice_) {
    sequence::appendCursorPosition(out, size_.rows, 1);
    out += sequence::kResetStyle;
    out += sequence::kEraseLine;
  }
  out += sequence::kResetStyle;
  out += sequence::kAutowrapOn;
  out += sequence::kShowCursor;
}

void Presenter::appendHandOver(std::string& out) {
  if (stage_ == Stage::Ended) return;
  const bool drawn = stage_ == Stage::Frames;
  stage_ = Stage::Ended;
  if (!drawn) return;  // the shell's cursor is where the output belongs
  const int below = lowestUsedTerminalRow() + 1;
  appendOwnLook(out);
  // Below the frame; when the frame reaches the terminal's last row, a line scrolls in.
  if (below <= size_.rows) {
    sequence::appendCursorPosition(out, below, 1);
  } else {
    sequence::appendCursorPosition(out, size_.rows, 1);
    out += '\n';
  }
}

void Presenter::appendFinish(std::string& out, int row, int column) {
  if (stage_ != Stage::Frames) return;
  appendOwnLook(out);
  // A screen row above the view stands on the terminal's first row.
  row = std::clamp(row - (firstRow_ - 1), 1, size_.rows);
  if (column > kScreenColumns) {
    // Past the right edge: the next row, scrolling the terminal if there is none.
    if (row < size_.rows) {
      sequence::appendCursorPosition(out, row + 1, 1);
    } else {
      sequence::appendCursorPosition(out, row, 1);
      out += '\n';
    }
    return;
  }
  sequence::appendCursorPosition(out, row, std::clamp(column, 1, size_.columns));
}

}  // namespace tarv::host
