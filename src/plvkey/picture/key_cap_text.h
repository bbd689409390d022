#pragma once
// The text on one key cap of a keyboard picture: its legend, then its mark.

#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard_layout.h"
#include "plvkey/picture/keyboard_marks.h"

namespace tarv::plvkey::picture {

struct CapSegment {
  std::string text;  // UTF-8
  Ink ink;
};
using CapLine = std::vector<CapSegment>;

// The caps of a key that carry its text: both SHIFT caps, each its own; RETURN's lower part
// is the same cap as its upper one and carries none.
std::vector<machine::KeySpan> textCaps(const machine::KeyboardKey& key);

// The legend as the cap shows it: a keypad key's without its "KP " ("7", "-").
std::string_view capLegend(const machine::KeyboardKey& key);

// At most two lines, none wider than `columns` terminal columns: the legend on the first
// line, broken at its blanks onto the second when it is too long ("ROLL", "DOWN"), then the
// mark on the next free line, or after the second line's text when there is room ("UP 1T").
// When there is neither, the mark takes the second line: a bound key always shows its mark.
std::vector<CapLine> keyCapLines(const machine::KeyboardKey& key, const KeyMark* mark, int columns);

int capLineWidth(const CapLine& line);

}  // namespace tarv::plvkey::picture
