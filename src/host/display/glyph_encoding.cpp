#include "host/display/glyph_encoding.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "encoding/japanese_forms.h"
#include "encoding/utf8.h"
#include "host/display/pc98_glyphs.h"
#include "host/display/wide_glyphs.h"

namespace tarv::host {

namespace {

struct Chosen {
  encoding::TerminalEncoding encoding = encoding::TerminalEncoding::Utf8;
  std::unique_ptr<encoding::JapaneseForms> forms;  // only for a Japanese encoding
  std::array<std::string, 256> narrow;             // only for a Japanese encoding
};

Chosen& chosen() {
  static Chosen c;
  return c;
}

}  // namespace

void writeGlyphsIn(const encoding::TerminalCodeset& codeset) {
  Chosen& c = chosen();
  c.encoding = codeset.encoding;
  c.forms.reset();
  if (codeset.encoding == encoding::TerminalEncoding::Utf8) return;
  c.forms = std::make_unique<encoding::JapaneseForms>(codeset);
  for (int code = 0; code < 256; ++code) {
    const std::optional<char32_t> cp = encoding::singleUtf8Character(pc98Glyph(static_cast<std::uint8_t>(code)));
    c.narrow[static_cast<std::size_t>(code)] = c.forms->narrow(cp.value_or(U'?'));
  }
}

encoding::TerminalEncoding glyphEncoding() { return chosen().encoding; }

std::string_view narrowGlyphBytes(std::uint8_t code) {
  const Chosen& c = chosen();
  if (c.encoding == encoding::TerminalEncoding::Utf8) return pc98Glyph(code);
  return c.narrow[code];
}

std::string_view wideGlyphBytes(std::uint16_t leftCode) {
  const Chosen& c = chosen();
  const std::string_view utf8 = wideGlyph(leftCode).utf8;
  if (c.encoding == encoding::TerminalEncoding::Utf8) return utf8;
  if (utf8 == kMissingWideGlyph) return c.forms->missingWide();
  return c.forms->wide(static_cast<std::uint8_t>((leftCode & 0x7F) + 0x20), static_cast<std::uint8_t>(leftCode >> 8));
}

}  // namespace tarv::host
