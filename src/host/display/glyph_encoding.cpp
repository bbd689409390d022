/*
 * Keeps one process-wide choice of output encoding and hands out glyph bytes in it. writeGlyphsIn
 * sets the choice, and both lookups read it on each call. For UTF-8 they pass on the static glyph
 * tables' text; otherwise narrow glyphs come from a table of 256 filled at the switch, and wide
 * ones are asked of the Japanese forms by JIS code.
 */
#include "host/display/glyph_encoding.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "encoding/japanese_forms.h"
#include "encoding/utf8.h"
#include "host/display/pc98_glyphs.h"
#include "host/display/wide_glyphs.h"

namespace tarv::host::display {

namespace {

// Only a Japanese encoding has forms of its own; a UTF-8 terminal, the common case,
// starts with nothing made.
struct JapaneseGlyphs {
  explicit JapaneseGlyphs(const encoding::TerminalCodeset& codeset) : forms(codeset) {}
  encoding::JapaneseForms forms;
  std::array<std::string, 256> narrow;
};

// japanese is null exactly while encoding is Utf8; the lookups dereference it unchecked on that
// ground.
struct Chosen {
  encoding::TerminalEncoding encoding = encoding::TerminalEncoding::Utf8;
  std::unique_ptr<JapaneseGlyphs> japanese;
};

Chosen& chosen() {
  static Chosen c;
  return c;
}

}  // namespace

void writeGlyphsIn(const encoding::TerminalCodeset& codeset) {
  Chosen& c = chosen();
  c.encoding = codeset.encoding;
  // Frees the former table, so views narrowGlyphBytes returned from it end here.
  c.japanese.reset();
  if (codeset.encoding == encoding::TerminalEncoding::Utf8) return;
  c.japanese = std::make_unique<JapaneseGlyphs>(codeset);
  for (int code = 0; code < 256; ++code) {
    const std::optional<char32_t> cp = encoding::singleUtf8Character(pc98Glyph(static_cast<std::uint8_t>(code)));
    c.japanese->narrow[static_cast<std::size_t>(code)] = c.japanese->forms.narrow(cp.value_or(U'?'));
  }
}

encoding::TerminalEncoding glyphEncoding() { return chosen().encoding; }

std::string_view narrowGlyphBytes(std::uint8_t code) {
  const Chosen& c = chosen();
  if (c.encoding == encoding::TerminalEncoding::Utf8) return pc98Glyph(code);
  return c.japanese->narrow[code];
}

std::string_view wideGlyphBytes(std::uint16_t leftCode) {
  const Chosen& c = chosen();
  const std::string_view utf8 = wideGlyph(leftCode).utf8;
  if (c.encoding == encoding::TerminalEncoding::Utf8) return utf8;
  if (utf8 == kMissingWideGlyph) return c.japanese->forms.missingWide();
  // The low byte without bit 7, plus 0x20, is the first JIS byte, and the high byte is the second:
  // 0x2204 gives 0x24, 0x22.
  return c.japanese->forms.wide(static_cast<std::uint8_t>((leftCode & 0x7F) + 0x20), static_cast<std::uint8_t>(leftCode >> 8));
}

}  // namespace tarv::host::display
