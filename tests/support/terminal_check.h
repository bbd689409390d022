#pragma once
// Whether a model terminal shows what a text VRAM holds, cell for cell and attribute for
// attribute, worked out from the VRAM alone: a hidden cell is a plain blank, a half without
// its other half a blank in its cell's style; a pair shows its character over two columns; the reverse, blink and underline
// bits and the colour bits show as SGR would set them (white is the terminal's default).

#include <string>

#include "machine/text_vram.h"
#include "screen_model.h"

namespace tarv::testing {

// The first differences (at most a few), as "row,column: shows X, VRAM has Y" lines; empty
// when the terminal's rows 1..`rows` and columns 1..`columns` match VRAM rows from
// `firstRow` on (the row a 24-row terminal's view begins with).
std::string differencesFromVram(const ScreenModel& model, const machine::TextVram& vram, int rows, int columns,
                                int firstRow = 1);

}  // namespace tarv::testing
