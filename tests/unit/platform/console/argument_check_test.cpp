// Arguments out of range: the operation changes nothing and the program ends with the
// argument error; everything in range is taken.

#include <cstdio>

#include "console_test.h"
#include "support/case_names.h"

namespace tarv::testing {
namespace {

using platform::console::locate;
using platform::console::setColor;
using platform::console::setTextWindow;

// Drives the console's argument checks from both sides: values outside a range must end the
// program with the argument error and leave cursor, colour and text as they were, while values at
// the limits must be taken. A table of refused calls feeds one parameterised test, which sets up a
// known state, runs the call through expectArgumentError and then compares. The remaining tests
// cover the call site named in the report, the rows that can be located, the cursor's move to a
// new window, the colour range, and redirected output, where the window is ignored but locate is
// still checked.
struct RejectCase {
  int top, bottom;  // the window in force
  std::function<void()> op;
  const char* why;
};

// Each case runs on its own machine: the first error ends the program.
class ArgumentErrorTest : public ConsoleTest, public ::testing::WithParamInterface<RejectCase> {};

TEST_P(ArgumentErrorTest, EndsTheProgramAndChangesNothing) {
  const RejectCase& c = GetParam();
  SCOPED_TRACE(c.why);
  // Row 7, column 33 is not a home position and also lies inside the 5-10 window, so a cursor
  // reset by the refused call would show.
  restart({7, 33, true});
  // Input is not the console, so the report does not wait for a key.
  platform::run::context().keyboard.inputIsConsole = false;
  // Setting a window puts the cursor on its top row, for 5-10 at row 5, column 1, so locate has to
  // bring it back to 7,33 afterwards. After a restart 1-24 is already in force.
  if (c.top != 1 || c.bottom != 24) {
    setTextWindow(c.top, c.bottom);
    locate(7, 33);
  }
  setColor(4);
  platform::console::printText("q");  // the cursor now stands on row 7, column 34
  // Taken after the q is drawn, so the comparison below sees only what the refused operation
  // itself writes.
  const machine::TextVram before = vram();

  expectArgumentError(c.op, c.why);
  // The host receives the cursor when the ending program gives the console back, so these values
  // show where it stood after the refused call.
  EXPECT_EQ(host.restoredCursorRow, 7) << "the cursor did not move";
  EXPECT_EQ(host.restoredCursorColumn, 34);
  EXPECT_EQ(state().color, 4) << "the colour did not change";
  EXPECT_TRUE(vram().codes == before.codes) << "nothing was drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Console, ArgumentErrorTest,
    ::testing::Values(
        RejectCase{1, 24, [] { locate(26, 1); }, "row 26 is below the screen"},
        RejectCase{1, 24, [] { locate(0, 1); }, "row 0"},
        RejectCase{1, 24, [] { locate(5, 0); }, "column 0"},
        RejectCase{1, 24, [] { locate(5, 81); }, "column 81 cannot be located"},
        RejectCase{5, 10, [] { locate(4, 1); }, "a row above the window"},
        RejectCase{5, 10, [] { locate(11, 1); }, "a row below the window that is not the last row"},
        RejectCase{1, 24, [] { setColor(32); }, "colour 32"},
        RejectCase{1, 24, [] { setColor(-1); }, "a negative colour"},
        RejectCase{1, 24, [] { setTextWindow(3, 2); }, "top below bottom"},
        RejectCase{1, 24, [] { setTextWindow(0, 25); }, "top row 0"},
        RejectCase{1, 24, [] { setTextWindow(1, 26); }, "bottom row 26"}),
    NamedByWhy{});

// The report names the tool's call of the operation, not a place inside the console.
TEST_F(ConsoleTest, TheReportNamesTheCallersSite) {
  platform::run::context().keyboard.inputIsConsole = false;
  using Site = platform::run::CallSite;
  const struct {
    void (*fail)(Site& here);  // notes its own site, then fails on the same line
    const char* why;
  } cases[] = {
      {[](Site& here) { here = Site::current(); locate(0, 1); }, "locate"},
      {[](Site& here) { here = Site::current(); setColor(99); }, "setColor"},
      {[](Site& here) { here = Site::current(); setTextWindow(2, 1); }, "setTextWindow"},
  };
  for (const auto& c : cases) {
    restart({1, 1, true});
    // Emptied so that only this case's report is searched, not an address left by the case before.
    host.consoleOutput.clear();
    Site here;
    try {
      // The site comes back through the reference, because fail leaves by an exception and could
      // not return it.
      c.fail(here);
      ADD_FAILURE() << c.why << " returned";
    } catch (const platform::run::ProgramEnd&) {
    }
    const platform::run::FailureLocation at = platform::run::failureLocationOf(here);
    char address[16];
    std::snprintf(address, sizeof address, "%04X:%04X", at.segment, at.offset);
    EXPECT_NE(host.consoleOutput.find(address), std::string::npos)
        << c.why << ": expected " << address << " in the report";
  }
}

TEST_F(ConsoleTest, EveryRowOfTheWindowAndTheLastRowCanBeLocated) {
  for (int row = 1; row <= 25; ++row) {
    locate(row, 80);
    EXPECT_EQ(state().cursorRow, row) << "window 1-24; row 25 is the last row";
    EXPECT_EQ(state().cursorColumn, 80);
  }
  setTextWindow(1, 25);
  for (int row = 1; row <= 25; ++row) {
    locate(row, 1);
    EXPECT_EQ(state().cursorRow, row) << "window 1-25";
  }
  setTextWindow(5, 10);
  locate(25, 1);
  EXPECT_EQ(state().cursorRow, 25) << "the last row stays reachable from a small window";
}

TEST_F(ConsoleTest, TheWindowMovesTheCursorToItsTopAndLeavesTheScreen) {
  markAllRows();
  const std::string before = screenText(vram());
  const struct {
    int top, bottom;
    const char* why;
  } cases[] = {
      {1, 25, "the whole screen"},
      {25, 25, "the last row alone"},
      {1, 1, "the first row alone"},
      {7, 12, "a band in the middle"},
  };
  for (const auto& c : cases) {
    // Row 25 can be located from whatever window the case before left, and column 40 makes the
    // reset to column 1 visible even when the window is row 25 alone.
    locate(25, 40);
    setTextWindow(c.top, c.bottom);
    EXPECT_EQ(state().windowTop, c.top) << c.why;
    EXPECT_EQ(state().windowBottom, c.bottom) << c.why;
    EXPECT_EQ(state().cursorRow, c.top) << c.why;
    EXPECT_EQ(state().cursorColumn, 1) << c.why;
  }
  EXPECT_EQ(screenText(vram()), before);
}

TEST_F(ConsoleTest, ColoursZeroToThirtyOneAreTaken) {
  for (int color = 0; color <= 31; ++color) {
    setColor(color);
    EXPECT_EQ(state().color, color);
  }
}

TEST_F(ConsoleTest, RedirectedOutputIgnoresTheWindowEntirely) {
  restart({1, 1, false});
  setTextWindow(0, 99);  // would be out of range on the screen
  setTextWindow(3, 2);
  EXPECT_EQ(state().windowTop, 1);
  EXPECT_EQ(state().windowBottom, 24);
  EXPECT_EQ(host.consoleOutput, "") << "nothing was checked, so nothing was reported";
  locate(9, 9);
  // Row 9 lies outside 2-4, so a window that took effect would have pulled the cursor to row 2.
  setTextWindow(2, 4);
  EXPECT_EQ(state().cursorRow, 9) << "nor does the cursor move";
  expectArgumentError([] { locate(0, 1); }, "locate is still checked");
}

}  // namespace
}  // namespace tarv::testing
