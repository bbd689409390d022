// How `plvkey show` is asked for a picture, and how it learns its width and colours.
#include <gtest/gtest.h>

#include "plvkey/commands/command_line.h"
#include "plvkey/output/output_terminal.h"

namespace tarv::plvkey {
namespace {

TEST(PlvkeyPictureOptions, CommandLine) {
  // Each row lists the arguments and the fields expected from them. Where neither an operand nor
  // --file names a key file, plv_key.dat is expected.
  const struct {
    std::vector<std::string> args;
    bool keyboard;
    std::optional<std::string> svg;
    std::string file;
    const char* why;
  } accepted[] = {
      {{"show", "--keyboard"}, true, std::nullopt, "plv_key.dat", "the terminal picture"},
      {{"show", "--keyboard", "k.dat"}, true, std::nullopt, "k.dat", "of another key file"},
      {{"show", "--svg", "out.svg"}, false, "out.svg", "plv_key.dat", "--svg takes the picture's file"},
      {{"show", "--svg", "out.svg", "k.dat"}, false, "out.svg", "k.dat", "then the key file as the operand"},
      {{"show", "--svg=out.svg", "--file", "k.dat"}, false, "out.svg", "k.dat", "--svg=FILE and --file"},
      {{"show", "--svg", "-"}, false, "-", "plv_key.dat", "- for standard output"},
      {{"show", "--svg", "--keyboard"}, false, "--keyboard", "plv_key.dat", "the value is taken as it stands"},
  };
  for (const auto& c : accepted) {
    const commands::ParsedCommandLine parsed = commands::parseCommandLine(c.args);
    // get_if gives null when the variant holds a UsageError, so a refusal becomes a test failure
    // with its message and not an exception.
    const auto* line = std::get_if<commands::CommandLine>(&parsed);
    // GoogleTest evaluates the streamed part only when the assertion fails, that is, when line is
    // null. Reading the UsageError here is therefore never done on a variant that holds a
    // CommandLine.
    ASSERT_NE(line, nullptr) << c.why << ": " << std::get<commands::UsageError>(parsed).message;
    EXPECT_EQ(line->keyboard, c.keyboard) << c.why;
    // Compared as optionals: no --svg at all (nullopt) is different from an --svg with some value.
    EXPECT_EQ(line->svg, c.svg) << c.why;
    EXPECT_EQ(line->file, c.file) << c.why;
    // No accepted row asks for JSON, so a picture option must not turn it on as a side effect.
    EXPECT_FALSE(line->json) << c.why;
  }
  // The messages are compared whole, because they are what the user reads. The two rows with two
  // views give them in different orders and forms but expect the same text.
  const struct {
    std::vector<std::string> args;
    std::string message;
    const char* why;
  } refused[] = {
      {{"show", "--svg"}, "--svg needs a file name", "--svg at the end"},
      {{"show", "--svg="}, "--svg needs a file name, not an empty one", "an empty --svg="},
      {{"show", "--svg", "a.svg", "--svg", "b.svg"}, "--svg is given twice", "two pictures"},
      {{"show", "--keyboard", "--json"}, "--json, --keyboard and --svg are one at a time", "two views"},
      {{"show", "--svg", "a.svg", "--keyboard"}, "--json, --keyboard and --svg are one at a time", "the same"},
      {{"check", "--keyboard"}, "unknown option '--keyboard' for check", "only show draws"},
      {{"init", "--svg", "a.svg"}, "unknown option '--svg' for init", "init neither"},
  };
  for (const auto& c : refused) {
    const commands::ParsedCommandLine parsed = commands::parseCommandLine(c.args);
    const auto* error = std::get_if<commands::UsageError>(&parsed);
    ASSERT_NE(error, nullptr) << c.why;
    EXPECT_EQ(error->message, c.message) << c.why;
  }
}

TEST(PlvkeyPictureOptions, WidthFromColumnsThenTheTerminal) {
  // The rule behind the rows: COLUMNS counts if all of it is a positive number that fits,
  // otherwise the terminal's width counts, and 80 is the last resort. "80x" therefore is not read
  // as 80; its row gets 80 only because no terminal width is known.
  const struct {
    std::optional<std::string> columns;
    std::optional<int> terminal;
    int expected;
    const char* why;
  } cases[] = {
      {std::nullopt, std::nullopt, 80, "nothing known: 80"},
      {std::nullopt, 132, 132, "the terminal's width"},
      {"100", 132, 100, "COLUMNS wins over the terminal"},
      {"100", std::nullopt, 100, "COLUMNS when not on a terminal"},
      {"", 132, 132, "an empty COLUMNS is not set"},
      {"wide", 132, 132, "nor is one that is no number"},
      {"80x", std::nullopt, 80, "nor one with more after the number"},
      {"0", 132, 132, "nor 0"},
      {"-5", 132, 132, "nor a negative width"},
      {"99999999999999999999", 132, 132, "nor one too large to hold"},
  };
  for (const auto& c : cases) {
    output::OutputTerminal output;
    // A row with a terminal width is a terminal, and a row without one is not.
    output.isTerminal = c.terminal.has_value();
    output.terminalColumns = c.terminal;
    output.columnsVariable = c.columns;
    EXPECT_EQ(output::outputColumns(output), c.expected) << c.why;
  }
}

TEST(PlvkeyPictureOptions, ColourOnATerminalThatHasColoursUnlessNoColor) {
  // Three things must hold together for colour: the output is a terminal, NO_COLOR is unset or
  // empty, and TERM is set, not empty and not exactly "dumb". Rows two to four each change one
  // input of the first row.
  const struct {
    bool terminal;
    std::optional<std::string> noColor;
    std::optional<std::string> term;
    bool expected;
    const char* why;
  } cases[] = {
      {true, std::nullopt, "xterm-256color", true, "a terminal"},
      {false, std::nullopt, "xterm-256color", false, "a file or a pipe"},
      {true, "1", "xterm-256color", false, "NO_COLOR set"},
      {true, "", "xterm-256color", true, "NO_COLOR set but empty counts as not set"},
      {false, "", "xterm-256color", false, "and changes nothing off a terminal"},
      {true, std::nullopt, "dumb", false, "TERM=dumb: a terminal of no control sequences"},
      {true, std::nullopt, "", false, "an empty TERM names no terminal that has colours"},
      {true, std::nullopt, std::nullopt, false, "nor does an unset one"},
      {true, std::nullopt, "dumb-emacs-ansi", true, "only dumb itself is dumb"},
  };
  for (const auto& c : cases) {
    // A new object for each row, so a variable set by one case cannot carry over into the next.
    output::OutputTerminal output;
    output.isTerminal = c.terminal;
    output.noColorVariable = c.noColor;
    output.termVariable = c.term;
    EXPECT_EQ(output::outputInColour(output), c.expected) << c.why;
  }
}

}  // namespace
}  // namespace tarv::plvkey
