#pragma once
// What a double-width character in the text VRAM looks like on the terminal. The left
// cell's code word holds JIS j1-0x20 in the low byte and j2 in the high byte; the character
// is that of its Shift-JIS pair in CP932, from a table made when the tool is built.

#include <cstdint>
#include <string_view>

namespace tarv::host::display {

struct WideGlyph {
  std::string_view utf8;  // one character
  // Every terminal draws it over two columns (East Asian wide or full-width). A glyph that
  // is not, say a Greek letter or a box piece, may take one column on a terminal that
  // draws ambiguous-width characters narrow, so its right column must be blanked apart.
  bool alwaysWide = true;
};

// Shown for a JIS code with no character: the geta mark 〓, wide everywhere.
inline constexpr std::string_view kMissingWideGlyph = "\xE3\x80\x93";

// The glyph of the pair whose left cell holds `leftCode` (bit 7 of the low byte clear,
// high byte non-zero).
WideGlyph wideGlyph(std::uint16_t leftCode);

}  // namespace tarv::host::display
