#include "host/display/cell_glyph.h"

#include <array>
#include <optional>

#include "encoding/east_asian_width.h"
#include "encoding/utf8.h"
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
  if (cell.kind == ShownCell::Kind::Narrow) {
    static const NarrowColumns narrow;
    const auto code = static_cast<std::uint8_t>(cell.code);
    return {pc98Glyph(code), narrow.columns[code]};
  }
  const WideGlyph glyph = wideGlyph(cell.code);
  return {glyph.utf8, glyph.alwaysWide ? 2 : 0};
}

}  // namespace tarv::host
