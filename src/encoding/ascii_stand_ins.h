#pragma once
// A one-column ASCII look-alike for a character that a Japanese terminal encoding can show
// only over two columns, or not at all: the line drawing, arrows, blocks and symbols that a
// UTF-8 terminal draws in one column (the PC-9801's graphic codes, the keyboard picture's
// lines, the middle dot of "f·1").

namespace tarv::encoding {

// Printable ASCII itself; the nearest look-alike for the characters that have
// one ('-' for ─, '+' for ┌, '^' for ↑, '.' for ·, '#' for a block); '?' for any other, controls among them.
char asciiStandIn(char32_t codePoint);

}  // namespace tarv::encoding
