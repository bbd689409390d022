#pragma once
// What a terminal's description (its compiled terminfo entry, named by TERM) says of what
// the screens need: that it places the cursor, which a terminal without (TERM=dumb) cannot
// show them on, and what it can do besides (host/display/terminal_abilities.h).

#include <optional>
#include <string>
#include <string_view>

#include "host/display/terminal_abilities.h"

namespace tarv::host::terminal {

struct TerminalDescription {
  bool placesCursor = false;  // cup
  // colours: colors#8 or more and setaf; CHA: hpa; one attribute off alone: an underline
  // ended by SGR 24 (rmul), as a VT220 ends it and a VT100 does not.
  display::TerminalAbilities abilities;
};

// The description the compiled entry `entry` gives (ncurses' format, with 16-bit or 32-bit
// numbers); nothing when the bytes are no such entry.
std::optional<TerminalDescription> describedTerminal(std::string_view entry);

// The terminal named `term` (TERM's value, or nothing when it is not set), as its terminfo
// entry describes it: its abilities, or the line that says why the screens cannot be shown on
// it (TERM unset or empty, no entry for it, an entry that places no cursor, as dumb's).
struct TerminalChoice {
  display::TerminalAbilities abilities;
  std::string refusal;  // empty: the terminal will do
};
TerminalChoice terminalNamed(const std::optional<std::string>& term);

}  // namespace tarv::host::terminal
