#include "platform/host/terminal/presenter.h"

#include <algorithm>

#include "platform/host/terminal/pc98_glyphs.h"
#include "platform/host/terminal/terminal_sequences.h"
#include "platform/host/terminal/wide_glyphs.h"

namespace tarv::host {

namespace {
constexpr int kScreenRows = machine::kTextRows;
constexpr int kScreenColumns = machine::kTextColumns;
}  // namespace

std::string Presenter::smallTerminalNotice(TerminalSize size) {
  const std::string needed = std::to_string(kScreenColumns) + "x" + std::to_string(kScreenRows);
  const std::string actual = std::to_string(size.columns) + "x" + std::to_string(size.rows);
  std::string text = "tarv needs an " + needed + " terminal (this one is " + actual + ")";
  if (text.size() > static_cast<std::size_t>(size.columns)) text = "tarv needs " + needed + ", not " + actual;
  text.resize(std::min(text.size(), static_cast<std::size_t>(std::max(size.columns, 0))));
  return text;
}

void Presenter::resize(TerminalSize size) {
  if (size.rows <= 0 || size.columns <= 0) size = TerminalSize{};
  if (size == size_ && !front_.empty()) return;
  size_ = size;
  fullRepaint_ = true;
}

void Presenter::layout() {
  notice_ = size_.rows < kScreenRows || size_.columns < kScreenColumns;
  shownColumns_ = std::min(size_.columns, kScreenColumns);
  // The notice takes the terminal's last row; when that row is one of the screen's, the
  // screen loses it.
  shownRows_ = std::min(size_.rows - (notice_ && size_.rows <= kScreenRows ? 1 : 0), kScreenRows);
  shownRows_ = std::max(shownRows_, 0);
  const auto cells = static_cast<std::size_t>(shownRows_) * static_cast<std::size_t>(shownColumns_);
  front_.assign(cells, Shown{});
  back_.assign(cells, Shown{});
}

void Presenter::build(const machine::TextVram& vram) {
  for (int r = 1; r <= shownRows_; ++r) {
    for (int c = 1; c <= shownColumns_; ++c) {
      const std::uint16_t code = vram.code(r, c);
      const auto attribute = static_cast<std::uint8_t>(vram.attribute(r, c));
      Shown& cell = at(back_, r, c);
      cell = Shown{};
      if ((attribute & machine::kAttrShown) == 0) continue;  // hidden: a plain blank
      cell.style = styleOfAttribute(attribute);
      if ((code >> 8) == 0) {
        cell.code = code;
        continue;
      }
      // A left half shows its character only with its own right half beside it, inside
      // what the terminal shows; any half on its own is a blank.
      if ((code & machine::kRightHalfBit) == 0 && c < shownColumns_ &&
          vram.code(r, c + 1) == (code | machine::kRightHalfBit)) {
        cell.kind = Shown::Kind::WideLeft;
        cell.code = code;
        Shown& right = at(back_, r, c + 1);
        right = cell;
        right.kind = Shown::Kind::WideRight;
        ++c;
      }
    }
  }
}

void Presenter::moveTo(int row, int column, std::string& out) {
  if (cursorRow_ == row && cursorColumn_ == column) return;
  if (cursorRow_ == row) {
    sequence::appendCursorColumn(out, column);
  } else {
    sequence::appendCursorPosition(out, row, column);
  }
  cursorRow_ = row;
  cursorColumn_ = column;
}

void Presenter::setStyle(CellStyle style, std::string& out) {
  if (style == style_) return;
  appendStyle(out, style);
  style_ = style;
}

void Presenter::drawGlyph(int row, int column, const Shown& cell, std::string& out) {
  if (cell.kind == Shown::Kind::WideLeft) {
    const WideGlyph glyph = wideGlyph(cell.code);
    setStyle(cell.style, out);
    if (!glyph.alwaysWide) {
      // The terminal may draw this one narrow: blank the right column first, so whichever
      // width it picks, both columns end up right.
      moveTo(row, column + 1, out);
      out += ' ';
    }
    moveTo(row, column, out);
    out += glyph.utf8;
    cursorColumn_ = 0;
    return;
  }
  moveTo(row, column, out);
  setStyle(cell.style, out);
  const std::string_view glyph = pc98Glyph(static_cast<std::uint8_t>(cell.code));
  out += glyph;
  // ASCII advances by one; at the last column with autowrap off the cursor stays put, and
  // after anything else its column is not known.
  cursorColumn_ = (glyph.size() == 1 && column < size_.columns) ? column + 1 : 0;
}

void Presenter::render(const machine::TextVram& vram, std::string& out) {
  if (handedOver_) return;
  if (!fullRepaint_ && hasDrawn_ && vram.generation == drawnGeneration_) return;
  if (fullRepaint_) {
    layout();
    out += sequence::kResetStyle;
    out += sequence::kHideCursor;
    out += sequence::kAutowrapOff;
    out += sequence::kHome;
    out += sequence::kEraseScreen;
    style_ = kPlainStyle;
    cursorRow_ = 1;
    cursorColumn_ = 1;
    if (notice_) {
      const std::string text = smallTerminalNotice(size_);
      sequence::appendCursorPosition(out, size_.rows, 1);
      cursorRow_ = size_.rows;
      setStyle(CellStyle{.reverse = true}, out);
      out += text;
      cursorColumn_ = 0;
    }
    fullRepaint_ = false;
  }
  build(vram);
  for (int r = 1; r <= shownRows_; ++r) {
    for (int c = 1; c <= shownColumns_; ++c) {
      const Shown& cell = at(back_, r, c);
      if (cell == at(front_, r, c)) continue;
      if (cell.kind == Shown::Kind::WideRight) {
        // Its left half is unchanged but the pair must be drawn whole.
        drawGlyph(r, c - 1, at(back_, r, c - 1), out);
      } else {
        drawGlyph(r, c, cell, out);
        if (cell.kind == Shown::Kind::WideLeft) ++c;
      }
    }
  }
  std::swap(front_, back_);
  hasDrawn_ = true;
  drawnGeneration_ = vram.generation;
}

int Presenter::lowestUsedRow() const {
  for (int r = shownRows_; r >= 1; --r) {
    for (int c = 1; c <= shownColumns_; ++c) {
      const Shown& cell = front_[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(shownColumns_) +
                                 static_cast<std::size_t>(c - 1)];
      if (!(cell == Shown{})) return r;
    }
  }
  return 0;
}

void Presenter::appendHandOver(std::string& out) {
  if (handedOver_) return;
  handedOver_ = true;
  if (!hasDrawn_) return;  // the shell's cursor is where the output belongs
  const int below = lowestUsedRow() + 1;
  if (notice_) {
    sequence::appendCursorPosition(out, size_.rows, 1);
    out += sequence::kResetStyle;
    out += sequence::kEraseLine;
  }
  out += sequence::kResetStyle;
  out += sequence::kAutowrapOn;
  out += sequence::kShowCursor;
  // Below the frame; when the frame reaches the terminal's last row, a line scrolls in.
  if (below <= size_.rows) {
    sequence::appendCursorPosition(out, below, 1);
  } else {
    sequence::appendCursorPosition(out, size_.rows, 1);
    out += '\n';
  }
}

void Presenter::appendFinish(std::string& out, int row, int column) {
  if (!hasDrawn_ || handedOver_) return;
  if (notice_) {
    sequence::appendCursorPosition(out, size_.rows, 1);
    out += sequence::kResetStyle;
    out += sequence::kEraseLine;
  }
  out += sequence::kResetStyle;
  out += sequence::kAutowrapOn;
  out += sequence::kShowCursor;
  row = std::clamp(row, 1, size_.rows);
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
