#pragma once
// What the terminal can do of what the presenter would send it, as the terminal's own
// description (its terminfo entry) says. The presenter asks nothing more of a terminal than
// cursor addressing, erasing, and the SGR of reverse, blink and underline, which a VT100 has
// already; colours, a column on the row (CHA) and turning one attribute off alone are sent
// only to a terminal that has them.

namespace tarv::host::display {

struct TerminalAbilities {
  bool colours = true;            // SGR 30-37 and 39
  bool columnAddress = true;      // CHA: CSI n G
  bool attributesOffAlone = true;  // SGR 24, 25 and 27, each turning one attribute off
};

}  // namespace tarv::host::display
