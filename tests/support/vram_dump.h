#pragma once
// Short text dumps of the VRAM for screen tests and their failure messages.

#include <cstdint>
#include <string>

#include "machine/text_vram.h"

namespace tarv::testing {

// Row r as UTF-8 text: single-byte ASCII codes as themselves, other single-byte codes as
// "\xNN", a double-width character (both cells) as its character; trailing blanks dropped.
std::string rowText(const machine::TextVram& vram, int row);
// Rows first..last, one line each, for a whole-screen comparison.
std::string screenText(const machine::TextVram& vram, int first = 1, int last = machine::kTextRows);
// "SHOWN|REVERSE|WHITE" style names of an attribute byte.
std::string attributeName(std::uint16_t attribute);

}  // namespace tarv::testing
