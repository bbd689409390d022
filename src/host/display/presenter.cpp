#include "host/display/presenter.h"

#include <algorithm>

#include "host/display/cursor_moves.h"
#include "host/display/screen_view.h"
#include "host/display/terminal_sequences.h"

namespace tarv::host::display {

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
  // The erased screen is made when a frame is first weighed against one: a first frame,
  // drawn on an erased screen anyway, does without its pages.
  blank_ = ShownFrame{};
}

std::uint32_t Presenter::terminalRowsOf(std::uint32_t screenRows) const {
  const std::uint32_t shown = shownRows_ >= 32 ? ~std::uint32_t{0} : (std::uint32_t{1} << shownRows_) - 1;
  return (screenRows >> (firstRow_ - 1)) & shown;
}

ChangedColumns Presenter::columnsToBuild(const machine::TextVram& vram, int r) const {
  const std::size_t begin = machine::TextVram::cellIndex(r + firstRow_ - 1, 1);
  int first = 0;
  int last = 0;
  for (int c = 1; c <= shownColumns_; ++c) {
    const std::size_t i = begin + static_cast<std::size_t>(c - 1);
    if (vram.codes[i] == builtCodes_[i] && vram.attributes[i] == builtAttributes_[i]) continue;
    if (first == 0) first = c;
    last = c;
  }
  if (first == 0) return {};
  // A cell's look depends on its right neighbour (whether they are a pair) and so on its
  // left one; a cell that is the right half of a pair is built from its left half.
  first = std::max(first - 1, 1);
  if (first > 1 && back_.at(r, first).kind == ShownCell::Kind::WideRight) --first;
  return {first, std::min(last + 1, shownColumns_)};
}

CellStyle Presenter::styleOf(std::uint8_t attribute) const {
  CellStyle style = styleOfAttribute(attribute);
  if (!abilities_.colours) style.color = 7;  // the terminal's own foreground, in no colour
  return style;
}

void Presenter::buildCells(const machine::TextVram& vram, int r, ChangedColumns columns) {
  const int row = r + firstRow_ - 1;
  std::uint8_t styledAttribute = 0;
  CellStyle style = styleOf(styledAttribute);
  for (int c = columns.first; c <= columns.last; ++c) {
    const std::uint16_t code = vram.code(row, c);
    const auto attribute = static_cast<std::uint8_t>(vram.attribute(row, c));
    ShownCell& cell = back_.at(r, c);
    cell = ShownCell{};
    if ((attribute & machine::kAttrShown) == 0) continue;  // hidden: a plain blank
    if (attribute != styledAttribute) {
      styledAttribute = attribute;
      style = styleOf(attribute);
    }
    cell.style = style;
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
  const std::size_t begin = machine::TextVram::cellIndex(row, 1);
  const auto from = static_cast<std::ptrdiff_t>(begin) + columns.first - 1;
  const auto to = static_cast<std::ptrdiff_t>(begin) + std::min(columns.last + 1, shownColumns_);
  std::copy(vram.codes.begin() + from, vram.codes.begin() + to, builtCodes_.begin() + from);
  std::copy(vram.attributes.begin() + from, vram.attributes.begin() + to, builtAttributes_.begin() + from);
  back_.settleRow(r);
}

void Presenter::build(const machine::TextVram& vram, bool everything) {
  changed_.fill(ChangedColumns{});
  const std::uint32_t rows = terminalRowsOf(everything ? machine::kAllRows : vram.changedRows);
  for (int r = 1; r <= shownRows_; ++r) {
    if ((rows & machine::rowBit(r)) == 0) continue;
    const ChangedColumns columns = everything ? ChangedColumns{1, shownColumns_} : columnsToBuild(vram, r);
    if (columns.first > columns.last) continue;
    buildCells(vram, r, columns);
    changed_[static_cast<std::size_t>(r - 1)] = columns;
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
  const int first = notice_ ? 1 : host::display::firstShownRow(vram, shownRows_, firstRow_);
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
      appendStyleChange(out, terminal_.style, CellStyle{.reverse = true}, abilities_.attributesOffAlone);
      out += smallTerminalNotice(size_);
      terminal_ = TerminalState{.cursor = {size_.rows, 0}, .style = CellStyle{.reverse = true}};
    }
    fullRepaint_ = false;
  }
  // The front and the back buffer are the same frame but for the cells built now.
  build(vram, repainting);
  const PaintOptions options{.terminalColumns = size_.columns,
                             .mayEraseBelow = !notice_,
                             .lineFeed = lineFeed_,
                             .abilities = abilities_,
                             .changed = std::span(changed_.data(), static_cast<std::size_t>(shownRows_))};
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
      appendStyleChange(erased, erasedState.style, kPlainStyle, abilities_.attributesOffAlone);
      erasedState.style = kPlainStyle;
      if (fromHome) {
        appendCursorMove(erased, erasedState.cursor, {1, 1});
        erasedState.cursor = {1, 1};
        erased += sequence::kEraseBelow;
      } else {
        erased += sequence::kEraseScreen;
      }
      if (erased.size() + shownCells >= bytes.size()) continue;
      PaintOptions everyCell = options;
      everyCell.changed = {};
      if (blank_.empty()) blank_.assign(shownRows_, shownColumns_);
      paintFrame(blank_, back_, everyCell, erasedState, erased);
      if (erased.size() < bytes.size()) {
        bytes.swap(erased);
        state = erasedState;
      }
    }
  }
  out += bytes;
  terminal_ = state;
  for (int r = 1; r <= shownRows_; ++r) {
    if (changed_[static_cast<std::size_t>(r - 1)].first <= changed_[static_cast<std::size_t>(r - 1)].last) {
      front_.copyRow(back_, r);
    }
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

}  // namespace tarv::host::display
