#pragma once
// A small terminal emulator for the presenter's output: the sequences the terminal host
// sends (CUP, CHA, CUU, CUD, CUF, CUB, ED, EL, SGR, DECAWM, DECTCEM), CR, LF, BS, BEL and
// UTF-8 text with each character's width as glibc gives it, or, in a terminal set up for
// East Asian text, two columns for every character whose width terminals disagree on.
// Anything else is recorded as unexpected, so a test sees a stray control byte; so is an
// erase while a style is in force (terminals differ in what it leaves). It also counts
// scrolls and writes into the last cell with autowrap on, the two ways a presenter can shift
// the screen.

#include <string>
#include <string_view>
#include <vector>

namespace tarv::testing {

class ScreenModel {
 public:
  struct Cell {
    std::string text = " ";  // "" for the right half of a wide character
    bool reverse = false;
    bool blink = false;
    bool underline = false;
    int color = -1;  // SGR 30-37 as 0-7; -1 the default
  };

  enum class AmbiguousWidth { Narrow, Wide };

  ScreenModel(int rows, int columns, AmbiguousWidth ambiguous = AmbiguousWidth::Narrow);

  // The window changes size: what fits stays, the cursor is kept inside.
  void resize(int rows, int columns);

  void feed(std::string_view bytes);

  const Cell& cell(int row, int column) const;
  // Row r as text, right halves of wide characters skipped, trailing blanks dropped.
  std::string rowText(int row) const;

  int rows() const { return rows_; }
  int columns() const { return columns_; }
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }
  bool cursorVisible() const { return cursorVisible_; }
  bool autowrap() const { return autowrap_; }
  int scrolls() const { return scrolls_; }
  int bells() const { return bells_; }
  int lastCellWritesWithAutowrap() const { return lastCellWritesWithAutowrap_; }
  const std::vector<std::string>& unexpected() const { return unexpected_; }

 private:
  Cell& at(int row, int column);
  void sequence(std::string_view params, char final, bool isPrivate);
  void put(char32_t cp, std::string_view utf8);
  void lineFeed();
  void clearHalfOf(int row, int column);
  int widthOf(char32_t cp) const;
  void erase(int fromRow, int fromColumn, int toRow);

  int rows_;
  int columns_;
  AmbiguousWidth ambiguous_;
  std::vector<Cell> cells_;
  int row_ = 1;
  int column_ = 1;
  bool pendingWrap_ = false;
  bool autowrap_ = true;
  bool cursorVisible_ = true;
  Cell pen_{};
  int scrolls_ = 0;
  int bells_ = 0;
  int lastCellWritesWithAutowrap_ = 0;
  std::vector<std::string> unexpected_;
  std::string pending_;  // an incomplete sequence or UTF-8 character
};

}  // namespace tarv::testing
