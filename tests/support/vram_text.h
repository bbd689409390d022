#pragma once
// Puts UTF-8 text into a text VRAM the way the text screen stores it (Shift-JIS pairs as
// double-width cells), for the presenter's tests.

#include <cstdint>
#include <string_view>

#include "machine/text_vram.h"

namespace tarv::testing {

// Within one row; returns the column after the text.
int putText(machine::TextVram& vram, int row, int column, std::string_view utf8,
            std::uint8_t attribute = machine::kBlankAttribute);

// The left cell's code word of one double-width character.
std::uint16_t leftCodeOf(std::string_view utf8Character);

}  // namespace tarv::testing
