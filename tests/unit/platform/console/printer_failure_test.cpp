// The printer echo: what reaches the printer while it is on, and a printer that fails.
#include "platform/console/printer_echo.h"

#include <gtest/gtest.h>

#include <string>

#include "errors/fatal_error_messages.h"
#include "platform/run/fatal_error.h"
#include "platform/run/program_end.h"
#include "support/platform_fixture.h"

namespace tarv::platform::console {
namespace {

// Tests the printer echo by itself, handing bytes straight to echoToPrinter without printing on
// the console. The echo flag in the run context decides whether anything is sent, CR gains an LF
// on the way, and a printer that fails ends the program and switches the flag off.
class PrinterEchoTest : public tarv::testing::PlatformFixture {
 protected:
  void echo(std::string_view text) {
    // Passes pointer and length, so a NUL inside the text does not cut it short.
    echoToPrinter({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
  }
};

TEST_F(PrinterEchoTest, NothingWhileTheEchoIsOff) {
  echo("abc\r");
  EXPECT_EQ(host.printerOutput, "");
}

TEST_F(PrinterEchoTest, EachCrIsFollowedByALineFeed) {
  struct Case {
    std::string_view in;
    std::string out;
    const char* why;
  };
  // The Shift-JIS case gives its length of 4 on both sides; built from the bare literal, the
  // strings would end at the NUL after two bytes.
  const Case cases[] = {
      {"abc", "abc", "plain text passes unchanged"},
      {"ab\rcd", "ab\r\ncd", "a line end in the middle"},
      {"\r\r", "\r\n\r\n", "every CR gets its own LF"},
      {"a\r\n", "a\r\n\n", "an LF of the text is a line end of its own and stays"},
      {std::string_view("\x82\xa0\x00\x1b", 4), std::string("\x82\xa0\x00\x1b", 4),
       "Shift-JIS, NUL and control bytes pass as they are"},
      {"", "", "an empty text writes nothing"},
  };
  run::context().events.echoOn = true;
  for (const Case& c : cases) {
    // The host collects output, so the text of the case before must go first.
    host.printerOutput.clear();
    echo(c.in);
    EXPECT_EQ(host.printerOutput, c.out) << c.why;
  }
}

TEST_F(PrinterEchoTest, FailingPrinterIsFatalErrorFiftySevenAndTheEchoGoesOff) {
  run::context().events.echoOn = true;
  host.printerFails = true;
  try {
    echo("a\r");
    ADD_FAILURE() << "a failing printer write went unnoticed";
  } catch (const run::ProgramEnd& end) {
    EXPECT_EQ(end.exitCode, run::kFailedExitCode);
    EXPECT_EQ(end.failure, "tarv: printer: device I/O error (error 57)");
  }
  EXPECT_NE(host.consoleOutput.find(errors::fatalErrorMessage(57)), std::string::npos);
  EXPECT_NE(host.consoleOutput.find("module=TARV     at address 2E14:0612"), std::string::npos)
      << "the printer's write has its own address, whatever moves in the source: " << host.consoleOutput;
  EXPECT_FALSE(run::context().events.echoOn) << "the report is not echoed to the printer that failed";
}

}  // namespace
}  // namespace tarv::platform::console
