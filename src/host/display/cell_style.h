#pragma once
// How a PC-9801 attribute byte looks on the terminal: reverse, blink and underline as SGR,
// the three colour bits (green, red, blue) as one of the eight foreground colours. White,
// the colour of normal text, is left to the terminal's own foreground, so normal text reads
// on light and dark terminals alike. A cell whose "shown" bit is clear is a plain blank.

#include <cstdint>
#include <string>

namespace tarv::host::display {

// One byte, so that a shown cell is four (shown_frame.h).
struct CellStyle {
  // ANSI colour index (red 1, green 2, blue 4); 7 is white, drawn in the default colour.
  std::uint8_t color : 3 = 7;
  bool reverse : 1 = false;
  bool blink : 1 = false;
  bool underline : 1 = false;

  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};
static_assert(sizeof(CellStyle) == 1);

inline constexpr CellStyle kPlainStyle{};

// The style of a shown cell with this attribute byte (the "shown" bit is the caller's).
CellStyle styleOfAttribute(std::uint8_t attribute);

// The shortest SGR that turns `from`, the style in force, into `to`: nothing when they are
// the same; else a reset followed by what `to` adds, or only what differs (turning off with
// 27, 25, 24 and 39, on with 7, 5, 4 and 30-37), whichever is shorter. `offAlone`: the
// terminal turns an attribute off alone (27, 25, 24); without it, every change is a reset.
void appendStyleChange(std::string& out, CellStyle from, CellStyle to, bool offAlone = true);

}  // namespace tarv::host::display
