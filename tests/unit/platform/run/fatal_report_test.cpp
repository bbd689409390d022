// The fatal error report, byte for byte, and how the program ends after it.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>

#include "encoding/text_encoding.h"
#include "host/headless/headless_host.h"
#include "machine/key_codes.h"
#include "platform/console/console.h"
#include "platform/keyboard/key_traps.h"
#include "platform/keyboard/keyboard.h"
#include "platform/run/call_site.h"
#include "platform/run/fatal_error.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"
#include "platform/steps/step_boundary.h"

namespace tarv::platform::run {
namespace {

using encoding::sjis;
using namespace std::chrono_literals;

// A headless host that also notes what had been written at the key wait.
class WatchingHost : public host::headless::HeadlessHost {
 public:
  using HeadlessHost::HeadlessHost;
  // The console output is copied before the call is passed on, so a test can tell text written
  // before the wait from text written after it. Copying afterwards would lose that difference.
  void pauseAndWaitForKey(std::chrono::milliseconds pause) override {
    outputAtKeyWait = consoleOutput;
    HeadlessHost::pauseAndWaitForKey(pause);
  }
  std::string outputAtKeyWait;
};

// Members are built in the order they are declared and destroyed in reverse, so the machine must
// come first, then the host that is given it, then the session that is given both. GoogleTest
// makes a new fixture for each test, so output and counters start afresh every time.
class FatalReport : public ::testing::Test {
 protected:
  machine::Machine machine;
  WatchingHost host{machine};
  PlatformSession session{machine, host};

  // Raises error n and returns the exit code the program ends with; `failure` is its line
  // for standard error.
  int raise(int n, CallSite site = CallSite::current()) { return raise(n, FailureNote{}, site); }
  // The end of the program arrives as an exception, which is turned into a plain return value
  // here. The failure line is copied into the fixture because the exception object is gone once
  // the handler is left. A normal return from raiseFatalError is recorded as a test failure, and
  // -1 is returned so that the caller still gets a value.
  int raise(int n, const FailureNote& note, CallSite site = CallSite::current()) {
    try {
      raiseFatalError(n, note, site);
    } catch (const ProgramEnd& end) {
      failure = end.failure;
      return end.exitCode;
    }
    ADD_FAILURE() << "raiseFatalError returned";
    return -1;
  }
  std::string failure;

  // Gives the expected address in the report's own form: two numbers of at least four upper-case
  // hex digits, padded with zeros. Segment 0x1A and offset 0x2B would give "001A:002B", nine
  // characters and a terminator, which fit in the 16 bytes.
  static std::string locationOf(const CallSite& site) {
    const FailureLocation at = failureLocationOf(site);
    char text[16];
    std::snprintf(text, sizeof text, "%04X:%04X", at.segment, at.offset);
    return text;
  }
};

TEST_F(FatalReport, WithConsoleInputAndOutputPromptsAndWaitsForAKey) {
  // Both answers of the host are set before the console and keyboard are started, so that they
  // already hold when the start-up code runs.
  host.start.outputIsConsole = true;
  host.inputIsConsole = true;
  console::initConsole();
  keyboard::initKeyboard();
  // The site is taken once and used twice, for the raise and for the expected address. Two
  // separate calls would stand on different lines and give different offsets.
  const CallSite site = CallSite::current();
  EXPECT_EQ(raise(53, site), kFailedExitCode);
  const std::string report = "\r\n" + sjis("ファイルが見つかりません(ERR=53)") + "\r\n" +
                             "module=TARV     at address " + locationOf(site) + "\r\n";
  const std::string prompt = "\r\n" + sjis("何かキーを押してください");
  // The last line break is missing from the copy taken at the key wait, so it must be written
  // after the key has come.
  EXPECT_EQ(host.consoleOutput, report + prompt + "\r\n");
  EXPECT_EQ(host.keyWaits, 1);
  EXPECT_EQ(host.outputAtKeyWait, report + prompt) << "the prompt stands before the wait";
  EXPECT_EQ(host.pauseBeforeKeyWait, 200ms) << "the pause before the wait";
  EXPECT_TRUE(host.consoleRestored);
  EXPECT_TRUE(host.keyboardRestored);
  EXPECT_TRUE(context().ending);
}

// One pairing of the two console flags. A test instance sets both on its host before start-up.
struct Redirection {
  bool outputIsConsole;
  bool inputIsConsole;
  const char* why;
};

class RedirectedReport : public FatalReport, public ::testing::WithParamInterface<Redirection> {};

// One redirected stream is enough to drop both the prompt and the wait. The exact comparison shows
// that the output stops after the module line, while console and keyboard are still restored.
TEST_P(RedirectedReport, NeitherPromptsNorWaits) {
  host.start.outputIsConsole = GetParam().outputIsConsole;
  host.inputIsConsole = GetParam().inputIsConsole;
  console::initConsole();
  keyboard::initKeyboard();
  const CallSite site = CallSite::current();
  EXPECT_EQ(raise(62, site), kFailedExitCode);
  EXPECT_EQ(host.consoleOutput, "\r\n" + sjis("ファイルの終わりに達しました(ERR=62)") + "\r\n" +
                                    "module=TARV     at address " + locationOf(site) + "\r\n");
  EXPECT_EQ(host.keyWaits, 0);
  EXPECT_TRUE(host.consoleRestored);
  EXPECT_TRUE(host.keyboardRestored);
}

INSTANTIATE_TEST_SUITE_P(
    Redirections, RedirectedReport,
    ::testing::Values(Redirection{false, true, "standard output redirected"},
                      Redirection{true, false, "standard input redirected"},
                      Redirection{false, false, "both redirected"}),
    [](const ::testing::TestParamInfo<Redirection>& info) {
      // Test names must be unique and hold only letters and digits here, so the name is built from
      // the flags and not from the sentence in the table. The pair false, true gives
      // "RedirectedOutConsoleIn". The std::string around the first part is needed because two
      // character pointers cannot be added.
      return std::string(info.param.outputIsConsole ? "ConsoleOut" : "RedirectedOut") +
             (info.param.inputIsConsole ? "ConsoleIn" : "RedirectedIn");
    });

// The line for standard error is the program's own: what goes to the console stays the
// report's bytes, whatever the note says.
TEST_F(FatalReport, TheNoteGoesOnlyIntoTheLineForStandardError) {
  host.start.outputIsConsole = false;
  console::initConsole();
  const CallSite site = CallSite::current();
  // The braces select the overload that takes a FailureNote. Its three texts must turn up in the
  // failure line below and nowhere in the console output.
  EXPECT_EQ(raise(75, {"plv_key.dat", "Permission denied", "not saved"}, site), kFailedExitCode);
  EXPECT_EQ(host.consoleOutput, "\r\n" + sjis("パス名が不適切です(ERR=75)") + "\r\n" +
                                    "module=TARV     at address " + locationOf(site) + "\r\n");
  EXPECT_EQ(failure, "tarv: plv_key.dat: Permission denied (error 75); not saved");
}

// Empty parts of the note change the line's shape: without a first text, its colon goes too, and
// without a second, the error's own meaning takes its place. Numbers 200 and 0 both fall back to
// "undefined error" but keep their number in the brackets.
TEST(FailureLine, SaysWhatFailedAndWhyInEnglish) {
  struct Case {
    int number;
    FailureNote note;
    std::string line;
    const char* why;
  } const cases[] = {
      {53, {"plv_key.dat", "No such file or directory", "'plvkey init' writes the default layout"},
       "tarv: plv_key.dat: No such file or directory (error 53); 'plvkey init' writes the default layout",
       "every part"},
      {62, {"plv_key.dat", "", ""}, "tarv: plv_key.dat: end of file: the file ends before its 34th number (error 62)",
       "no reason from the system: the error's own meaning"},
      {5, {}, "tarv: an argument outside its range (error 5)", "nothing to name"},
      {200, {}, "tarv: undefined error (error 200)", "a number without a row"},
      {0, {}, "tarv: undefined error (error 0)", "a number outside 1-255"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(failureLine(k.number, k.note), k.line) << k.why;
  }
}

// Neither initConsole nor initKeyboard is called here, and the host keeps its default answers. The
// report must still come out, with one key wait.
TEST_F(FatalReport, WorksBeforeTheConsoleAndKeyboardWereStarted) {
  const CallSite site = CallSite::current();
  EXPECT_EQ(raise(5, site), kFailedExitCode);
  EXPECT_EQ(host.consoleOutput.substr(0, 2), "\r\n");
  EXPECT_NE(host.consoleOutput.find(sjis("引数が許される範囲ではありません(ERR=5)")), std::string::npos);
  EXPECT_NE(host.consoleOutput.find(locationOf(site)), std::string::npos);
  EXPECT_EQ(host.keyWaits, 1);
}

TEST_F(FatalReport, TheLocationIdentifiesTheCallingLine) {
  host.start.outputIsConsole = false;
  console::initConsole();
  // These two declarations must stay on neighbouring lines, with not even a comment between them,
  // because the offset of the second is expected to be exactly one more than that of the first.
  const CallSite first = CallSite::current();
  const CallSite second = CallSite::current();
  const std::string a = locationOf(first);
  const std::string b = locationOf(second);
  // The whole text must match, so the form is fixed at four digits, a colon and four digits. That
  // makes it right to take the segment with substr(0, 4) and the offset with substr(5) below.
  EXPECT_TRUE(std::regex_match(a, std::regex("[0-9A-F]{4}:[0-9A-F]{4}"))) << a;
  EXPECT_EQ(a.substr(0, 4), b.substr(0, 4)) << "one source file, one segment";
  EXPECT_NE(a.substr(5), b.substr(5)) << "two lines, two offsets";
  EXPECT_EQ(failureLocationOf(second).offset, failureLocationOf(first).offset + 1);
  // The exit code is of no interest here. What counts is that the report shows the site passed in,
  // not a line inside the raise helper.
  raise(7, second);
  EXPECT_NE(host.consoleOutput.find("module=TARV     at address " + b + "\r\n"), std::string::npos);
}

// The report may start inside a trap handler; once it has, the quit key is not acted on.
TEST_F(FatalReport, RaisedFromTheQuitHandlerTheQuitKeyIsNoLongerActedOn) {
  console::initConsole();
  keyboard::initKeyboard();
  int handled = 0;
  keyboard::armKeyTrap(30, [&] {
    ++handled;
    raiseFatalError(5);
  });
  keyboard::enableKeyTrap(30);
  // STOP now, and STOP again while the report waits for its key.
  host.deliver({machine::Keystroke::press(machine::key::kStop)});
  host.script({machine::Keystroke::press(machine::key::kStop)});
  EXPECT_THROW(steps::pollEvents(), ProgramEnd);
  EXPECT_EQ(handled, 1);
  EXPECT_TRUE(context().ending);
  EXPECT_EQ(host.keyWaits, 1);
}

}  // namespace
}  // namespace tarv::platform::run
