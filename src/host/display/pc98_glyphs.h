#pragma once
// What a single-byte character code looks like on the terminal: the PC-9801 character
// generator's glyphs as single-width Unicode characters. ASCII shows as itself except 0x5C,
// which the PC-9801 draws as the yen sign; 0xA1-0xDF are the half-width katakana; the
// graphic codes (0x00-0x1F, 0x7F, 0x80-0x9F, 0xA0, 0xE0-0xFF) get look-alikes. No entry is a
// control character and none is East Asian wide.

#include <cstdint>
#include <string_view>

namespace tarv::host::display {

// UTF-8 of exactly one character that takes one terminal column.
std::string_view pc98Glyph(std::uint8_t code);
// The columns every terminal gives that glyph: 1, or 0 where terminals differ (an East Asian
// ambiguous or neutral look-alike).
int pc98GlyphColumns(std::uint8_t code);

}  // namespace tarv::host::display
