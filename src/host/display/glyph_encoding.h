#pragma once
// The encoding the glyphs go out in: UTF-8, or the Shift-JIS or EUC-JP of a terminal set up
// for Japanese, at the same widths. Chosen once, when the terminal host starts, from the
// locale; UTF-8 until then.

#include <cstdint>
#include <string_view>

#include "encoding/terminal_encoding.h"

namespace tarv::host::display {

// From now on glyphs go out in `codeset`'s encoding (UTF-8 for one that is not understood).
void writeGlyphsIn(const encoding::TerminalCodeset& codeset);
encoding::TerminalEncoding glyphEncoding();

// A single-byte character code's glyph in the chosen encoding (pc98Glyph's for UTF-8).
std::string_view narrowGlyphBytes(std::uint8_t code);
// The glyph of the pair whose left cell holds `leftCode`, in the chosen encoding: wideGlyph's
// for UTF-8; otherwise the same JIS code as the terminal's double-byte character, or the
// geta mark 〓 where either has no character.
std::string_view wideGlyphBytes(std::uint16_t leftCode);

}  // namespace tarv::host::display
