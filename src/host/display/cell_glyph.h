#pragma once
// The text a shown cell sends and how far it moves the terminal's cursor: a character whose
// East Asian width every terminal agrees on (ASCII, half-width katakana, kana, kanji,
// full-width forms) advances by its width; any other (ambiguous or neutral width, a look-
// alike from the PC-9801 glyph set) by a width that depends on the terminal.

#include <string_view>

#include "host/display/shown_frame.h"

namespace tarv::host::display {

struct CellGlyph {
  std::string_view bytes;  // one character, in the encoding the glyphs go out in (glyph_encoding.h)
  int columns = 0;         // 1 or 2 on every terminal; 0: in doubt
};

// The glyph of a single-width cell or of the left half of a pair (not of a right half).
CellGlyph glyphOf(const ShownCell& cell);

}  // namespace tarv::host::display
