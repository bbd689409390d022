#include "plvkey/output/output_terminal.h"

#include <charconv>

#include "os/posix/environment.h"
#include "os/posix/locale_codeset.h"
#include "os/posix/terminal_session.h"

namespace tarv::plvkey::output {

namespace {

constexpr int kStandardOutput = 1;
constexpr int kDefaultColumns = 80;
constexpr int kMostColumns = 10000;

}  // namespace

OutputTerminal probeStandardOutput() {
  OutputTerminal output;
  output.isTerminal = os::posix::isTerminal(kStandardOutput);
  if (output.isTerminal) {
    const auto size = os::posix::windowSizeOf(kStandardOutput);
    if (size && size->columns > 0) output.terminalColumns = size->columns;
  }
  output.columnsVariable = os::posix::environmentVariable("COLUMNS");
  output.noColorVariable = os::posix::environmentVariable("NO_COLOR");
  output.termVariable = os::posix::environmentVariable("TERM");
  output.codeset = os::posix::localeCodeset();
  return output;
}

int outputColumns(const OutputTerminal& output) {
  if (output.columnsVariable) {
    const std::string& text = *output.columnsVariable;
    int columns = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), columns);
    // The number must fill the whole text: "80x" stops at the x and " 80" fails on the blank, so
    // both fall through to the terminal's own width.
    if (error == std::errc() && end == text.data() + text.size() && columns >= 1 && columns <= kMostColumns) {
      return columns;
    }
  }
  if (output.terminalColumns && *output.terminalColumns >= 1) return *output.terminalColumns;
  return kDefaultColumns;
}

bool outputInColour(const OutputTerminal& output) {
  const bool noColor = output.noColorVariable && !output.noColorVariable->empty();
  const bool dumb = !output.termVariable || output.termVariable->empty() || *output.termVariable == "dumb";
  return output.isTerminal && !noColor && !dumb;
}

}  // namespace tarv::plvkey::output
