#include "host/display/terminal_sequences.h"

namespace tarv::host::display::sequence {

namespace {
void appendNumber(std::string& out, int n) {
  char digits[12];
  int len = 0;
  unsigned v = n > 0 ? static_cast<unsigned>(n) : 1u;
  do {
    digits[len++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  while (len > 0) out += digits[--len];
}
}  // namespace

void appendCursorPosition(std::string& out, int row, int column) {
  out += "\x1b[";
  appendNumber(out, row);
  out += ';';
  appendNumber(out, column);
  out += 'H';
}

void appendCursorColumn(std::string& out, int column) {
  out += "\x1b[";
  appendNumber(out, column);
  out += 'G';
}

}  // namespace tarv::host::display::sequence
