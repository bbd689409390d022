#include "host/display/cell_glyph.h"

#include <array>
#include <optional>

#include "encoding/east_asian_width.h"
#include "encoding/utf8.h"
#include "host/display/glyph_encoding.h"
#include "host/display/pc98_glyphs.h"
#include "host/display/wide_glyphs.h"

namespace tarv::host {

namespace {

struct NarrowColumns {
  std::array<std::uint8_t, 256> columns{};
  NarrowColumns() {
    for (int code = 0; code < 256; ++code) {
      const std::optional<char32_t> cp = encoding::singleUtf8Character(pc98Glyph(static_cast<std::uint8_t>(code)));
      columns[static_cast<std::size_t>(code)] =
          static_cast<std::uint8_t>(cp ? encoding::agreedColumns(encoding::eastAsianWidth(*cp)) : 0);
    }
  }
};

}  // namespace

CellGlyph glyphOf(const ShownCell& cell) {
  const bool utf8 = glyphEncoding() == encoding::TerminalEncoding::Utf8;
  if (cell.kind == ShownCell::Kind::Narrow) {
    static const NarrowColumns narrow;
    const auto code = static_cast<std::uint8_t>(cell.code);
    // A Japanese encoding's single-byte forms are one column on every such terminal.
    return {narrowGlyphBytes(code), utf8 ? narrow.columns[code] : 1};
  }
  // A Japanese terminal draws every double-byte character over two columns, but one that
  // draws through Unicode (as luit does) may not: the width stays in doubt where a UTF-8
  // terminal's would be.
  const WideGlyph glyph = wideGlyph(cell.code);
  const int columns = glyph.alwaysWide ? 2 : 0;
  return {utf8 ? glyph.utf8 : wideGlyphBytes(cell.code), columns};
}

}  // namespace tarv::host
