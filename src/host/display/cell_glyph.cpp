#include "host/display/cell_glyph.h"

#include "host/display/glyph_encoding.h"
#include "host/display/pc98_glyphs.h"
#include "host/display/wide_glyphs.h"

namespace tarv::host::display {

CellGlyph glyphOf(const ShownCell& cell) {
  const bool utf8 = glyphEncoding() == encoding::TerminalEncoding::Utf8;
  if (cell.kind == ShownCell::Kind::Narrow) {
    const auto code = static_cast<std::uint8_t>(cell.code);
    // A Japanese encoding's single-byte forms are one column on every such terminal.
    return {narrowGlyphBytes(code), utf8 ? pc98GlyphColumns(code) : 1};
  }
  // A Japanese terminal draws every double-byte character over two columns, but one that
  // draws through Unicode (as luit does) may not: the width stays in doubt where a UTF-8
  // terminal's would be.
  const WideGlyph glyph = wideGlyph(cell.code);
  const int columns = glyph.alwaysWide ? 2 : 0;
  return {utf8 ? glyph.utf8 : wideGlyphBytes(cell.code), columns};
}

}  // namespace tarv::host::display
