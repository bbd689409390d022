// The printer echo: while it is on, every character and control byte a text puts out goes
// on to the printer after the screen is written, each line end as CR.

#include <utility>
#include <vector>

#include "console_test.h"

namespace tarv::testing {
namespace {

using platform::console::printLine;
using platform::console::printText;

// The printer side turns each CR into CR LF; read its output back as the console's CRs.
std::string asConsoleLineEnds(std::string printed) {
  for (std::size_t at = printed.find("\r\n"); at != std::string::npos; at = printed.find("\r\n", at + 1)) {
    printed.erase(at + 1, 1);
  }
  return printed;
}

struct EchoCase {
  bool redirected;
  std::vector<std::pair<bool, std::string>> writes;  // (printLine?, text)
  std::string printed;
  const char* why;
};

TEST_F(ConsoleTest, WhatATextPutsOutGoesToThePrinter) {
  const EchoCase cases[] = {
      {false, {{true, "abc"}}, "abc\r", "printLine's line end"},
      {false, {{false, sj("ＢＯＭ")}}, sj("ＢＯＭ"), "double-width characters as their pairs"},
      {false, {{false, bytes({'a', 0x0A, 'b', 0x0D, 'c'})}}, "a\rb\rc", "each line end byte as CR"},
      {false, {{false, bytes({0x07, 0x09, 0x0B, 0x0C, 0x1C, 0x1D, 0x1E, 0x1F, 0x00})}},
       bytes({0x07, 0x09, 0x0B, 0x0C, 0x1C, 0x1D, 0x1E, 0x1F, 0x00}),
       "control bytes as themselves, the tab included"},
      {false, {{false, std::string(85, 'x')}}, std::string(80, 'x') + "\r" + std::string(5, 'x'),
       "the wrap at the right edge is a line end"},
      {false, {{false, std::string(80, 'x')}, {false, "y"}}, std::string(80, 'x') + "\ry",
       "the line end before a text that starts past the edge"},
      {false, {{false, bytes({0x82, 0x0D, 0x82, 0xFF, 0x82})}}, bytes({0x0D, 0xFF, 0x82}),
       "dropped leads are not put out; a lead at the end is"},
      {true, {{true, "ab"}, {false, "\n"}}, "ab\r\r", "redirected output echoes its line ends as CR"},
  };
  for (const EchoCase& c : cases) {
    restart({1, 1, !c.redirected});
    platform::console::clearScreen();
    platform::run::context().events.echoOn = true;
    host.printerOutput.clear();
    for (const auto& [line, text] : c.writes) {
      if (line) {
        printLine(text);
      } else {
        printText(text);
      }
    }
    EXPECT_EQ(asConsoleLineEnds(host.printerOutput), c.printed) << c.why;
  }
}

TEST_F(ConsoleTest, NothingGoesToThePrinterWhileTheEchoIsOff) {
  platform::console::clearScreen();
  printLine(std::string(90, 'x') + sj("あ") + "\t");
  EXPECT_EQ(host.printerOutput, "");
}

TEST_F(ConsoleTest, TheScreenIsWrittenBeforeThePrinter) {
  platform::console::clearScreen();
  platform::run::context().events.echoOn = true;
  platform::run::context().keyboard.inputIsConsole = false;  // the report waits for no key
  host.printerFails = true;
  bool ended = false;
  try {
    printLine("abc");
  } catch (const platform::run::ProgramEnd&) {
    ended = true;
  }
  EXPECT_TRUE(ended) << "a failing printer ends the program";
  EXPECT_EQ(rowText(vram(), 1), "abc") << "the text was on the screen first";
}

}  // namespace
}  // namespace tarv::testing
