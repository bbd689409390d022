#pragma once
// A page of terminal cells to draw a picture on, then print: each cell holds one character
// (a wide one takes two cells) and its ink.

#include <string>
#include <string_view>
#include <vector>

#include "plvkey/picture/keyboard_marks.h"

namespace tarv::plvkey::picture {

class TextCanvas {
 public:
  TextCanvas(int columns, int lines);

  int columns() const { return columns_; }
  int lines() const { return static_cast<int>(cells_.size()); }

  // Writes printable UTF-8 `text` from `column` on; what falls outside the page is dropped,
  // and a wide character that would stick out of the right edge as well.
  void write(int column, int line, std::string_view text, Ink ink = Ink::kPlain);

  // The page, lines ended by LF and without trailing blanks. With `colour`, inked cells are
  // wrapped in SGR colour sequences, each line ending with the attributes reset.
  std::string render(bool colour) const;

 private:
  struct Cell {
    std::string character = " ";  // empty: the right half of a wide character
    Ink ink = Ink::kPlain;
  };
  void clearHalfOf(std::vector<Cell>& row, int column);

  int columns_;
  std::vector<std::vector<Cell>> cells_;
};

}  // namespace tarv::plvkey::picture
