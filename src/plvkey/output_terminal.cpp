/*
 * Finds the width and the use of colour for standard output: the probe gathers what the terminal
 * and the environment say, and the two functions after it decide from that struct alone.
 */
#include "plvkey/output_terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>

namespace tarv::plvkey {

namespace {

constexpr int kDefaultColumns = 80;
constexpr int kMostColumns = 10000;

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

OutputTerminal probeStandardOutput() {
  OutputTerminal output;
  output.isTerminal = ::isatty(STDOUT_FILENO) == 1;
  winsize size{};
  // The order matters: the size is asked for only on a terminal and read only after ioctl has
  // succeeded. A column count of 0 leaves the width unknown.
  if (output.isTerminal && ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
    output.terminalColumns = size.ws_col;
  }
  output.columnsVariable = variable("COLUMNS");
  output.noColorVariable = variable("NO_COLOR");
  return output;
}

int outputColumns(const OutputTerminal& output) {
  if (output.columnsVariable) {
    const std::string& text = *output.columnsVariable;
    int columns = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
    // "132" passes; "132 " leaves a blank unread and "0" is out of range, so both go on to the
    // terminal's width and then to 80.
    if (error == std::errc() && end == text.data() + text.size() && columns >= 1 && columns <= kMostColumns) {
      return columns;
    }
  }
  if (output.terminalColumns && *output.terminalColumns >= 1) return *output.terminalColumns;
  return kDefaultColumns;
}

bool outputInColour(const OutputTerminal& output) {
  // An empty NO_COLOR counts the same as an unset one.
  return output.isTerminal && (!output.noColorVariable || output.noColorVariable->empty());
}

}  // namespace tarv::plvkey
