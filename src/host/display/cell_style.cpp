#include "host/display/cell_style.h"

#include <string_view>

#include "machine/text_vram.h"

namespace tarv::host {

CellStyle styleOfAttribute(std::uint8_t attribute) {
  CellStyle s;
  s.color = static_cast<std::uint8_t>(((attribute & machine::kAttrRed) ? 1 : 0) |
                                      ((attribute & machine::kAttrGreen) ? 2 : 0) |
                                      ((attribute & machine::kAttrBlue) ? 4 : 0));
  s.reverse = (attribute & machine::kAttrReverse) != 0;
  s.blink = (attribute & machine::kAttrBlink) != 0;
  s.underline = (attribute & machine::kAttrUnderline) != 0;
  return s;
}

namespace {

// The SGR parameters that turn on what `style` has beyond the plain style.
void appendSetParameters(std::string& params, CellStyle style) {
  const auto add = [&](std::string_view p) {
    if (!params.empty()) params += ';';
    params += p;
  };
  if (style.reverse) add("7");
  if (style.blink) add("5");
  if (style.underline) add("4");
  if (style.color != 7) add(std::string{'3', static_cast<char>('0' + style.color)});
}

std::string sgr(std::string_view params) { return "\x1b[" + std::string(params) + "m"; }

}  // namespace

void appendStyle(std::string& out, CellStyle style) {
  std::string params = "0";
  appendSetParameters(params, style);
  out += sgr(params);
}

void appendStyleChange(std::string& out, CellStyle from, CellStyle to) {
  if (from == to) return;
  // The reset: ESC [ m alone for the plain style.
  std::string reset;
  if (!(to == kPlainStyle)) reset = "0";
  appendSetParameters(reset, to);

  std::string delta;
  const auto add = [&](std::string_view p) {
    if (!delta.empty()) delta += ';';
    delta += p;
  };
  if (from.reverse && !to.reverse) add("27");
  if (from.blink && !to.blink) add("25");
  if (from.underline && !to.underline) add("24");
  if (from.color != to.color && to.color == 7) add("39");
  CellStyle added{.color = from.color == to.color ? std::uint8_t{7} : to.color,
                  .reverse = to.reverse && !from.reverse,
                  .blink = to.blink && !from.blink,
                  .underline = to.underline && !from.underline};
  appendSetParameters(delta, added);
  out += sgr(delta.size() < reset.size() ? delta : reset);
}

}  // namespace tarv::host
