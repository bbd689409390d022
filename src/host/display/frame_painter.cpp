#include "host/display/frame_painter.h"

#include <algorithm>

#include "host/display/cell_glyph.h"
#include "host/display/terminal_sequences.h"

namespace tarv::host::display {

namespace {

// No cursor move within the screen is longer than ESC [ 2 5 ; 8 0 H, eight bytes: a redraw
// of the skipped cells that is not shorter is never sent.
constexpr std::size_t kLongestMove = 8;

// Where the next frame is blank to the end: per row, the first column from which the row is
// blank (which the frame keeps); and the first position in reading order from which the
// whole frame is.
struct BlankTails {
  const ShownFrame& next;
  int screenRow = 1;
  int screenColumn = 1;

  explicit BlankTails(const ShownFrame& frame) : next(frame) {
    for (int r = next.rows(); r >= 1; --r) {
      if (next.blankFrom(r) > 1) {
        screenRow = r;
        screenColumn = next.blankFrom(r);
        break;
      }
    }
  }
  int row(int r) const { return next.blankFrom(r); }
  bool screenBlankFrom(int r, int c) const { return r > screenRow || (r == screenRow && c >= screenColumn); }
};

class Painter {
 public:
  Painter(const ShownFrame& shown, const ShownFrame& next, const BlankTails& tails, PaintOptions options,
          TerminalState state)
      : state_(state), shown_(shown), next_(next), tails_(tails), options_(options) {}

  // The rest of the frame from (row, column) in reading order.
  void paintFrom(int row, int column, bool mayEraseBelow) {
    for (int r = row; r <= next_.rows(); ++r) {
      const ChangedColumns span = changedIn(r);
      for (int c = std::max(r == row ? column : 1, span.first); c <= span.last; ++c) {
        if (!changed(r, c)) continue;
        if (mayEraseBelow && tails_.screenBlankFrom(r, c)) {
          Painter erase = fork();
          erase.eraseFrom(r, c, sequence::kEraseBelow);
          Painter goOn = fork();
          goOn.paintFrom(r, c, false);
          adopt(erase.out_.size() <= goOn.out_.size() ? erase : goOn);
          return;
        }
        if (c >= tails_.row(r)) {
          Painter erase = fork();
          erase.eraseFrom(r, c, sequence::kEraseToLineEnd);
          Painter goOn = fork();
          goOn.drawRowFrom(r, c);
          adopt(erase.out_.size() <= goOn.out_.size() ? erase : goOn);
          break;
        }
        c = drawChanged(r, c);
      }
    }
  }

  std::string out_;
  TerminalState state_;

 private:
  Painter fork() const { return Painter(shown_, next_, tails_, options_, state_); }
  void adopt(Painter& other) {
    out_ += other.out_;
    state_ = other.state_;
  }

  bool changed(int r, int c) const { return !(next_.at(r, c) == shown_.at(r, c)); }
  ChangedColumns changedIn(int r) const {
    if (options_.changed.empty()) return ChangedColumns{1, next_.columns()};
    return options_.changed[static_cast<std::size_t>(r - 1)];
  }

  void drawRowFrom(int r, int column) {
    const int last = changedIn(r).last;
    for (int c = column; c <= last; ++c) {
      if (changed(r, c)) c = drawChanged(r, c);
    }
  }

  // Draws the glyph that covers the changed cell (r, c); returns the last column it covers.
  int drawChanged(int r, int c) {
    switch (next_.at(r, c).kind) {
      case ShownCell::Kind::WideRight:
        draw(r, c - 1);
        return c;
      case ShownCell::Kind::WideLeft:
        draw(r, c);
        return c + 1;
      case ShownCell::Kind::Narrow:
        draw(r, c);
        return c;
    }
    return c;
  }

  void draw(int r, int c) {
    const ShownCell& cell = next_.at(r, c);
    const CellGlyph glyph = glyphOf(cell);
    if (cell.kind == ShownCell::Kind::WideLeft && glyph.columns == 0) {
      // The terminal may draw this one narrow: blank the right column first, so whichever
      // width it picks, both columns end up right.
      moveTo(r, c + 1);
      setStyle(cell.style);
      out_ += ' ';
      advance(c + 1, 1);
      moveTo(r, c);
      out_ += glyph.bytes;
      state_.cursor.column = 0;
      return;
    }
    moveTo(r, c);
    setStyle(cell.style);
    out_ += glyph.bytes;
    advance(c, glyph.columns);
  }

  // After a glyph of `columns` columns (0: in doubt) written at `column`. With autowrap off
  // a glyph that reaches the terminal's last column leaves the cursor in a place terminals
  // do not agree on.
  void advance(int column, int columns) {
    const bool known = columns > 0 && column + columns - 1 < options_.terminalColumns;
    state_.cursor.column = known ? column + columns : 0;
  }

  void eraseFrom(int r, int c, std::string_view erase) {
    moveTo(r, c);
    setStyle(kPlainStyle);
    out_ += erase;
  }

  void moveTo(int r, int c) {
    const CursorPosition to{r, c};
    const std::string redraw = redrawUpTo(r, c);
    appendCursorMove(out_, state_.cursor, to,
                     MoveOptions{.lineFeed = options_.lineFeed,
                                 .redraw = redraw,
                                 .columnAddress = options_.abilities.columnAddress});
    state_.cursor = to;
  }

  void setStyle(CellStyle style) {
    appendStyleChange(out_, state_.style, style, options_.abilities.attributesOffAlone);
    state_.style = style;
  }

  // The text that shows again the unchanged cells from the cursor up to (r, c), when they
  // are whole glyphs of agreed width in the style in force; empty otherwise.
  std::string redrawUpTo(int r, int c) const {
    const CursorPosition from = state_.cursor;
    if (from.row != r || from.column == 0 || from.column >= c) return {};
    std::string text;
    int k = from.column;
    while (k < c) {
      const ShownCell& cell = next_.at(r, k);
      if (changed(r, k) || cell.kind == ShownCell::Kind::WideRight || !(cell.style == state_.style)) return {};
      const CellGlyph glyph = glyphOf(cell);
      if (glyph.columns == 0 || k + glyph.columns > c) return {};
      text += glyph.bytes;
      if (text.size() >= kLongestMove) return {};
      k += glyph.columns;
    }
    return text;
  }

  const ShownFrame& shown_;
  const ShownFrame& next_;
  const BlankTails& tails_;
  PaintOptions options_;
};

}  // namespace

void paintFrame(const ShownFrame& shown, const ShownFrame& next, PaintOptions options, TerminalState& state,
                std::string& out) {
  const BlankTails tails(next);
  Painter painter(shown, next, tails, options, state);
  painter.paintFrom(1, 1, options.mayEraseBelow);
  out += painter.out_;
  state = painter.state_;
}

}  // namespace tarv::host::display
