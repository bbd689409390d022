/*
 * Turns a text VRAM attribute byte into a CellStyle, and a CellStyle into one escape sequence that
 * sets it whatever style came before.
 */
#include "platform/host/terminal/cell_style.h"

#include "platform/machine/text_vram.h"

namespace tarv::host {

CellStyle styleOfAttribute(std::uint8_t attribute) {
  CellStyle s;
  // Bits in terminal colour order: red and green give 1 + 2 = 3, yellow.
  s.color = static_cast<std::uint8_t>(((attribute & machine::kAttrRed) ? 1 : 0) |
                                      ((attribute & machine::kAttrGreen) ? 2 : 0) |
                                      ((attribute & machine::kAttrBlue) ? 4 : 0));
  s.reverse = (attribute & machine::kAttrReverse) != 0;
  s.blink = (attribute & machine::kAttrBlink) != 0;
  s.underline = (attribute & machine::kAttrUnderline) != 0;
  return s;
}

void appendStyle(std::string& out, CellStyle style) {
  out += "\x1b[0";
  if (style.reverse) out += ";7";
  if (style.blink) out += ";5";
  if (style.underline) out += ";4";
  // Colour 7 is left to the 0, the terminal's own foreground.
  if (style.color != 7) {
    out += ";3";
    out += static_cast<char>('0' + style.color);
  }
  out += 'm';
}

}  // namespace tarv::host
