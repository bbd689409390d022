/*
 * Turns a stream of terminal output bytes into a grid of styled cells, so a test can inspect what
 * a screen would show. feed() splits the bytes into control codes, escape sequences and
 * characters; sequence() moves the cursor or changes modes, style and cells, while put() writes a
 * character at the cursor with the current pen. Both work on the same cursor, pen and pending-wrap
 * flag, so the result depends on byte order. Input that is not modelled adds an entry to
 * unexpected_ and processing goes on.
 */
#include "screen_model.h"

#include <clocale>
#include <cwchar>
#include <locale.h>

#include <algorithm>

#include "encoding/east_asian_width.h"

namespace tarv::testing {

namespace {

int libcWidth(char32_t cp) {
  // wcwidth() answers by the current locale, so a UTF-8 one is put in force for this call alone
  // and the thread's previous locale restored after it. The locale object is created once and
  // kept.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
  const locale_t previous = uselocale(utf8);
  const int w = ::wcwidth(static_cast<wchar_t>(cp));
  uselocale(previous);
  return w;
}

// Splits on ';' with -1 for an omitted number: "1;31" gives {1, 31}, ";5" gives {-1, 5}, and an
// empty string gives {-1}, so the result has at least one element.
std::vector<int> numbers(std::string_view params) {
  std::vector<int> out;
  int value = -1;
  for (char ch : params) {
    if (ch >= '0' && ch <= '9') {
      value = (value < 0 ? 0 : value * 10) + (ch - '0');
    } else if (ch == ';') {
      out.push_back(value);
      value = -1;
    }
  }
  out.push_back(value);
  return out;
}

}  // namespace

ScreenModel::ScreenModel(int rows, int columns, AmbiguousWidth ambiguous)
    : rows_(rows), columns_(columns), ambiguous_(ambiguous), cells_(static_cast<std::size_t>(rows * columns)) {}

void ScreenModel::resize(int rows, int columns) {
  std::vector<Cell> cells(static_cast<std::size_t>(rows * columns));
  for (int r = 1; r <= std::min(rows, rows_); ++r) {
    for (int c = 1; c <= std::min(columns, columns_); ++c) {
      // cell() still indexes with the old columns_ here, which is why the size members change only
      // after the copy.
      cells[static_cast<std::size_t>((r - 1) * columns + (c - 1))] = cell(r, c);
    }
    // A wide character cut at the new right edge loses its right half: blank it whole.
    if (columns < columns_ && cell(r, columns).text != "" && cell(r, columns + 1).text.empty()) {
      cells[static_cast<std::size_t>((r - 1) * columns + (columns - 1))].text = " ";
    }
  }
  rows_ = rows;
  columns_ = columns;
  cells_ = std::move(cells);
  row_ = std::min(row_, rows_);
  column_ = std::min(column_, columns_);
  pendingWrap_ = false;
}

int ScreenModel::widthOf(char32_t cp) const {
  const int w = libcWidth(cp);
  // Only characters that libc calls one column wide and the width table calls in doubt are
  // widened; ASCII is excluded by the 0x80 bound.
  if (ambiguous_ == AmbiguousWidth::Wide && w == 1 && cp >= 0x80 &&
      encoding::eastAsianWidth(cp) == encoding::EastAsianWidth::InDoubt) {
    return 2;
  }
  return w;
}

void ScreenModel::erase(int fromRow, int fromColumn, int toRow) {
  // A styled erase is recorded but still carried out, and leaves default cells.
  if (!(pen_.reverse == false && pen_.blink == false && pen_.underline == false && pen_.color == -1)) {
    unexpected_.push_back("an erase with a style in force");
  }
  // If the erase starts on the right half of a wide character, its left half lies outside the
  // erased range and must be blanked separately.
  clearHalfOf(fromRow, fromColumn);
  for (int r = fromRow; r <= toRow; ++r) {
    for (int c = r == fromRow ? fromColumn : 1; c <= columns_; ++c) at(r, c) = Cell{};
  }
}

ScreenModel::Cell& ScreenModel::at(int row, int column) {
  // Rows and columns count from 1 and cells are stored row by row: with 80 columns, row 2 column 3
  // is index 82.
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

const ScreenModel::Cell& ScreenModel::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + (column - 1))];
}

std::string ScreenModel::rowText(int row) const {
  std::string s;
  for (int c = 1; c <= columns_; ++c) s += cell(row, c).text;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The column is kept. On the bottom row the cursor stays put while the top row is dropped and a
// blank one appended.
void ScreenModel::lineFeed() {
  if (row_ < rows_) {
    ++row_;
    return;
  }
  cells_.erase(cells_.begin(), cells_.begin() + columns_);
  cells_.resize(static_cast<std::size_t>(rows_ * columns_));
  ++scrolls_;
}

void ScreenModel::clearHalfOf(int row, int column) {
  // Writing over one half of a wide character blanks the other half, as terminals do.
  Cell& c = at(row, column);
  if (c.text.empty() && column > 1) at(row, column - 1).text = " ";
  if (column < columns_ && at(row, column + 1).text.empty()) at(row, column + 1).text = " ";
}

void ScreenModel::put(char32_t cp, std::string_view utf8) {
  const int w = widthOf(cp);
  if (w <= 0) {
    unexpected_.push_back("zero-width or control U+" + std::to_string(static_cast<unsigned>(cp)));
    return;
  }
  // A character in the last column leaves the cursor there; the wrap happens only when another one
  // arrives. With autowrap off that next character overwrites the last column.
  if (pendingWrap_ && autowrap_) {
    column_ = 1;
    lineFeed();
  }
  pendingWrap_ = false;
  // A wide character does not fit in the last column: at column 80 of 80 it moves to the next
  // line, or without autowrap back to column 79.
  if (column_ + w - 1 > columns_) {
    if (autowrap_) {
      column_ = 1;
      lineFeed();
    } else {
      column_ = columns_ - w + 1;
    }
  }
  if (autowrap_ && row_ == rows_ && column_ + w - 1 == columns_) ++lastCellWritesWithAutowrap_;
  // Must run before the new text is stored, since the empty text of a right half is what
  // identifies the old pairs.
  for (int i = 0; i < w; ++i) clearHalfOf(row_, column_ + i);
  Cell& c = at(row_, column_);
  c = pen_;
  c.text = std::string(utf8);
  if (w == 2) {
    Cell& right = at(row_, column_ + 1);
    right = pen_;
    right.text = "";
  }
  if (column_ + w > columns_) {
    column_ = columns_;
    pendingWrap_ = true;
  } else {
    column_ += w;
  }
}

void ScreenModel::sequence(std::string_view params, char final, bool isPrivate) {
  const std::vector<int> n = numbers(params);
  // An omitted parameter takes the fallback, but an explicit 0 is passed through, so callers clamp
  // it where positions start at 1.
  const auto arg = [&](std::size_t i, int fallback) { return i < n.size() && n[i] >= 0 ? n[i] : fallback; };
  if (isPrivate) {
    const int mode = arg(0, -1);
    if ((final == 'h' || final == 'l') && mode == 7) {
      autowrap_ = final == 'h';
    } else if ((final == 'h' || final == 'l') && mode == 25) {
      cursorVisible_ = final == 'h';
    } else {
      unexpected_.push_back("CSI ?" + std::string(params) + final);
    }
    return;
  }
  switch (final) {
    case 'H':
      row_ = std::clamp(arg(0, 1), 1, rows_);
      column_ = std::clamp(arg(1, 1), 1, columns_);
      pendingWrap_ = false;
      break;
    case 'G':
      column_ = std::clamp(arg(0, 1), 1, columns_);
      pendingWrap_ = false;
      break;
    case 'A':
    case 'B':
      // A count of 0 moves by one, as an omitted count does. The move stops at the edge and never
      // scrolls.
      row_ = std::clamp(row_ + (final == 'B' ? 1 : -1) * std::max(arg(0, 1), 1), 1, rows_);
      pendingWrap_ = false;
      break;
    case 'C':
    case 'D':
      column_ = std::clamp(column_ + (final == 'C' ? 1 : -1) * std::max(arg(0, 1), 1), 1, columns_);
      pendingWrap_ = false;
      break;
    case 'J':
      if (arg(0, 0) == 2) {
        erase(1, 1, rows_);
      } else if (arg(0, 0) == 0) {
        erase(row_, column_, rows_);
      } else {
        unexpected_.push_back("CSI " + std::string(params) + "J");
      }
      break;
    case 'K':
      if (arg(0, 0) == 2) {
        erase(row_, 1, row_);
      } else if (arg(0, 0) == 0) {
        erase(row_, column_, row_);
      } else {
        unexpected_.push_back("CSI " + std::string(params) + "K");
      }
      break;
    case 'm':
      // Codes apply from left to right: "0;7;31" resets the pen, then sets reverse and color 1. An
      // omitted code counts as 0, so a bare "CSI m" resets.
      for (std::size_t i = 0; i < n.size(); ++i) {
        const int v = n[i] < 0 ? 0 : n[i];
        if (v == 0) {
          pen_ = Cell{};
        } else if (v == 7) {
          pen_.reverse = true;
        } else if (v == 5) {
          pen_.blink = true;
        } else if (v == 4) {
          pen_.underline = true;
        } else if (v >= 30 && v <= 37) {
          pen_.color = v - 30;
        } else if (v == 39) {
          pen_.color = -1;
        } else if (v == 27) {
          pen_.reverse = false;
        } else if (v == 25) {
          pen_.blink = false;
        } else if (v == 24) {
          pen_.underline = false;
        } else {
          unexpected_.push_back("SGR " + std::to_string(v));
        }
      }
      break;
    default:
      unexpected_.push_back("CSI " + std::string(params) + final);
  }
}

void ScreenModel::feed(std::string_view bytes) {
  // An incomplete tail of the previous call is put in front, so a sequence may be split anywhere:
  // "ESC [ 3" followed by "1m" acts as one SGR 31.
  std::string data = pending_ + std::string(bytes);
  pending_.clear();
  std::size_t i = 0;
  while (i < data.size()) {
    const auto b = static_cast<unsigned char>(data[i]);
    if (b == 0x1B) {
      if (i + 1 >= data.size()) {
        pending_ = data.substr(i);
        return;
      }
      if (data[i + 1] != '[') {
        unexpected_.push_back("ESC " + std::string(1, data[i + 1]));
        i += 2;
        continue;
      }
      std::size_t j = i + 2;
      const bool isPrivate = j < data.size() && data[j] == '?';
      if (isPrivate) ++j;
      const std::size_t start = j;
      while (j < data.size() && ((data[j] >= '0' && data[j] <= '9') || data[j] == ';')) ++j;
      if (j >= data.size()) {
        pending_ = data.substr(i);
        return;
      }
      sequence(std::string_view(data).substr(start, j - start), data[j], isPrivate);
      i = j + 1;
      continue;
    }
    if (b == '\r') {
      column_ = 1;
      pendingWrap_ = false;
      ++i;
      continue;
    }
    if (b == '\n') {
      lineFeed();
      pendingWrap_ = false;
      ++i;
      continue;
    }
    if (b == 0x08) {
      if (column_ > 1) --column_;
      pendingWrap_ = false;
      ++i;
      continue;
    }
    if (b == 0x07) {
      ++bells_;
      ++i;
      continue;
    }
    if (b < 0x20 || b == 0x7F) {
      unexpected_.push_back("control byte " + std::to_string(b));
      ++i;
      continue;
    }
    // The lead byte gives the length; a continuation byte in lead position is taken as a single
    // byte.
    std::size_t len = b < 0x80 ? 1 : (b >= 0xF0 ? 4 : (b >= 0xE0 ? 3 : (b >= 0xC0 ? 2 : 1)));
    if (i + len > data.size()) {
      pending_ = data.substr(i);
      return;
    }
    // The mask keeps the lead byte's payload bits, and each further byte adds six: E3 81 82 has
    // length 3, mask 0x0F, and yields 3, then 0xC1, then U+3042.
    char32_t cp = len == 1 ? b : (b & (0xFF >> (len + 1)));
    for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(data[i + k]) & 0x3F);
    put(cp, std::string_view(data).substr(i, len));
    i += len;
  }
}

}  // namespace tarv::testing
