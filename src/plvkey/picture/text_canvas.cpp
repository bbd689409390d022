/*
 * Keeps a grid of cells that writes fill in any order and render turns into lines. A wide
 * character sits in its left cell and leaves the right cell's text empty; write keeps such pairs
 * whole through clearHalfOf, and render relies on them to print each character once.
 */
#include "plvkey/picture/text_canvas.h"

#include <algorithm>

#include "encoding/utf8.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey::picture {

namespace {

// Dark text on a light background reads on dark and light terminals alike.
std::string_view sgrOf(Ink ink) {
  // Each ink sets both text and background, so one can follow another without a reset between.
  switch (ink) {
    case Ink::kPlayer1: return "\x1b[30;46m";   // black on cyan
    case Ink::kPlayer2: return "\x1b[30;43m";   // black on yellow
    case Ink::kConflict: return "\x1b[97;41m";  // bright white on red
    case Ink::kPlain: break;
  }
  return "\x1b[0m";
}

}  // namespace

TextCanvas::TextCanvas(int columns, int lines)
    : columns_(columns), cells_(static_cast<std::size_t>(std::max(lines, 0)),
                                std::vector<Cell>(static_cast<std::size_t>(std::max(columns, 0)))) {}

// A wide character is two cells: overwriting either half blanks the other.
void TextCanvas::clearHalfOf(std::vector<Cell>& row, int column) {
  const auto at = static_cast<std::size_t>(column);
  if (row[at].character.empty() && column > 0) {
    row[at - 1] = Cell{};
  } else if (column + 1 < columns_ && row[at + 1].character.empty()) {
    row[at + 1] = Cell{};
  }
}

void TextCanvas::write(int column, int line, std::string_view text, Ink ink) {
  if (line < 0 || line >= lines()) return;
  std::vector<Cell>& row = cells_[static_cast<std::size_t>(line)];
  while (!text.empty()) {
    // At least one byte is taken, so the loop ends even when decoding gives length 0.
    const std::size_t length = std::max<std::size_t>(encoding::decodeUtf8(text).length, 1);
    const std::string_view character = text.substr(0, length);
    text.remove_prefix(length);
    const int width = output::displayWidth(character);
    if (column >= 0 && column + width <= columns_) {
      for (int half = 0; half < width; ++half) clearHalfOf(row, column + half);
      row[static_cast<std::size_t>(column)] = Cell{std::string(character), ink};
      if (width == 2) row[static_cast<std::size_t>(column) + 1] = Cell{"", ink};
    }
    // Dropped characters still advance the column, so text starting left of the page keeps its
    // place.
    column += width;
  }
}

std::string TextCanvas::render(bool colour) const {
  std::string out;
  for (const std::vector<Cell>& row : cells_) {
    // Only plain blanks are trimmed; an inked blank shows its background and stays.
    std::size_t end = row.size();
    while (end > 0 && row[end - 1].character == " " && row[end - 1].ink == Ink::kPlain) --end;
    Ink current = Ink::kPlain;
    for (std::size_t i = 0; i < end; ++i) {
      const Cell& cell = row[i];
      if (cell.character.empty()) continue;
      if (colour && cell.ink != current) {
        out += sgrOf(cell.ink);
        current = cell.ink;
      }
      out += cell.character;
    }
    // Reset before the line end, so the background does not run on into the next line.
    if (current != Ink::kPlain) out += sgrOf(Ink::kPlain);
    out += '\n';
  }
  return out;
}

}  // namespace tarv::plvkey::picture
