#pragma once
// Where plvkey's standard output goes, as far as the keyboard picture cares: its width and
// whether colours belong there.

#include <optional>
#include <string>

namespace tarv::plvkey::output {

// What the process finds out about its standard output and environment.
struct OutputTerminal {
  bool isTerminal = false;                // standard output is a terminal
  std::optional<int> terminalColumns;     // the terminal's width, when it tells
  std::optional<std::string> columnsVariable;  // COLUMNS, when set
  std::optional<std::string> noColorVariable;  // NO_COLOR, when set
  std::optional<std::string> termVariable;     // TERM, when set
  std::string codeset = "UTF-8";               // the locale's character encoding
};

// Asks the system about standard output and reads COLUMNS, NO_COLOR, TERM and the
// locale's codeset.
OutputTerminal probeStandardOutput();

// The width to draw for: COLUMNS when it is a whole number from 1 to 10000, else the
// terminal's own width, else 80.
int outputColumns(const OutputTerminal& output);

// Colours only on a terminal that has them: not when NO_COLOR is set to anything but the
// empty string (as no-color.org asks), nor when TERM is unset, empty or "dumb", the
// terminal of no control sequences at all.
bool outputInColour(const OutputTerminal& output);

}  // namespace tarv::plvkey::output
