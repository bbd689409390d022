#include "host/display/cell_style.h"

#include <string_view>

#include "machine/text_vram.h"

namespace tarv::host::display {

CellStyle styleOfAttribute(std::uint8_t attribute) {
  CellStyle s;
  // The bits are rearranged into ANSI order, so red with blue gives 1 + 4 = 5, magenta.
  s.color = static_cast<std::uint8_t>(((attribute & machine::kAttrRed) ? 1 : 0) |
                                      ((attribute & machine::kAttrGreen) ? 2 : 0) |
                                      ((attribute & machine::kAttrBlue) ? 4 : 0));
  s.reverse = (attribute & machine::kAttrReverse) != 0;
  s.blink = (attribute & machine::kAttrBlink) != 0;
  s.underline = (attribute & machine::kAttrUnderline) != 0;
  return s;
}

namespace {

void addParameter(std::string& params, std::string_view p) {
  if (!params.empty()) params += ';';
  params += p;
}

// The SGR parameters that turn on what `style` has beyond the plain style.
void appendSetParameters(std::string& params, CellStyle style) {
  if (style.reverse) addParameter(params, "7");
  if (style.blink) addParameter(params, "5");
  if (style.underline) addParameter(params, "4");
  if (style.color != 7) addParameter(params, std::string{'3', static_cast<char>('0' + style.color)});
}

std::string sgr(std::string_view params) { return "\x1b[" + std::string(params) + "m"; }

}  // namespace

void appendStyleChange(std::string& out, CellStyle from, CellStyle to, bool offAlone) {
  if (from == to) return;
  // The reset: ESC [ m alone for the plain style.
  std::string reset;
  if (!(to == kPlainStyle)) reset = "0";
  appendSetParameters(reset, to);

  std::string delta;
  if (from.reverse && !to.reverse) addParameter(delta, "27");
  if (from.blink && !to.blink) addParameter(delta, "25");
  if (from.underline && !to.underline) addParameter(delta, "24");
  if (from.color != to.color && to.color == 7) addParameter(delta, "39");
  CellStyle added{.color = from.color == to.color ? std::uint8_t{7} : to.color,
                  .reverse = to.reverse && !from.reverse,
                  .blink = to.blink && !from.blink,
                  .underline = to.underline && !from.underline};
  appendSetParameters(delta, added);
  const bool turnsOff = (from.reverse && !to.reverse) || (from.blink && !to.blink) ||
                        (from.underline && !to.underline) || (from.color != to.color && to.color == 7);
  out += sgr(delta.size() < reset.size() && (offAlone || !turnsOff) ? delta : reset);
}

}  // namespace tarv::host::display
