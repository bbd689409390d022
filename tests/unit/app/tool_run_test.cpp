// Whole runs of the tool on the headless machine with a real key file: the typical run,
// captures saved with F1 or dropped with F2 and STOP, the exit screen, and start-up.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "errors/fatal_error_messages.h"
#include "platform/run/fatal_error.h"
#include "support/tool_rig.h"

namespace tarv::app {
namespace {

using namespace tarv::testing::kit;
using tarv::testing::canonicalKeyFile;
using tarv::testing::movesTo;
using tarv::testing::rowText;
using tarv::testing::screenText;
using tarv::testing::ToolRig;
using tarv::testing::withLine;

void expectExitScreen(const machine::TextVram& vram) {
  EXPECT_EQ(screenText(vram), "Plovrin tarv ver 1.00 by Dravo.N\nend program\n" + std::string(23, '\n'));
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(attributeRow(vram, row), std::string(80, '.')) << row;
}

TEST(ToolRun, TheTypicalRunCapturesForTwoPRowThreeAndSavesWithF1) {
  ToolRig rig;
  rig.script({{}});
  for (const Batch& b : movesTo(2, 3)) rig.host.script(b);
  rig.script({tap(kReturnKey), hold(kAKey), join({releaseOf(kAKey), tap(kXKey)}), {}, tap(kF1Key)});
  rig.keepScreenAtBatch(9);

  const RunEnd end = rig.run();
  ASSERT_TRUE(end.programEnded);
  EXPECT_EQ(end.exitCode, 0);

  ASSERT_TRUE(rig.screenAtBatch.has_value());
  EXPECT_EQ(rowText(*rig.screenAtBatch, 4), std::string(19, ' ') + "１Ｐ" + std::string(16, ' ') + "２Ｐ")
      << "after the capture the selection screen is drawn anew";
  for (int row = 6; row <= 13; ++row) {
    EXPECT_EQ(attributeRow(*rig.screenAtBatch, row), row == 6 ? highlightedRow(20, 8) : std::string(80, '.'))
        << "the highlight is back on 1P row 1, row " << row;
  }

  EXPECT_EQ(rig.keyFile(), withLine(canonicalKeyFile(), 12, "3,32"))
      << "2P row 3 is line 12: A is group 3, mask 32; every other line is written back";
  expectExitScreen(rig.vram());
  EXPECT_TRUE(rig.host.consoleRestored);
  EXPECT_TRUE(rig.host.keyboardRestored);
  EXPECT_EQ(rig.host.restoredCursorRow, 3) << "the cursor stands under the exit screen's lines";
  EXPECT_EQ(rig.host.restoredCursorColumn, 1);
}

struct Capture {
  int playerColumn, row;
  Batch held;       // the new key and what is held with it
  Batch released;   // given back with the acknowledging key
};

void scriptCaptures(ToolRig& rig, const std::vector<Capture>& captures) {
  rig.host.script({});
  for (const Capture& c : captures) {
    for (const Batch& b : movesTo(c.playerColumn, c.row)) rig.host.script(b);
    rig.host.script(tap(kReturnKey));
    rig.host.script(c.held);
    rig.host.script(join({c.released, tap(kXKey)}));
  }
}

const std::vector<Capture>& severalCaptures() {
  static const std::vector<Capture> captures = {
      {1, 1, hold(kAKey), releaseOf(kAKey)},
      {2, 8, hold(kUpKey), releaseOf(kUpKey)},
      {1, 5, join({hold(kShiftKey), hold(kSKey)}), join({releaseOf(kSKey), releaseOf(kShiftKey)})},
      {2, 3, tap(kZKey), {}},  // released before the sense: nothing is stored
      {1, 1, hold(kDKey), releaseOf(kDKey)},  // a second capture for a cell replaces the first
  };
  return captures;
}

TEST(ToolRun, SeveralCapturesThenF1WriteEachBindingInItsPlace) {
  ToolRig rig;
  scriptCaptures(rig, severalCaptures());
  rig.host.script(tap(kF1Key));
  const RunEnd end = rig.run();
  ASSERT_TRUE(end.programEnded);
  EXPECT_EQ(end.exitCode, 0);

  std::string expected = canonicalKeyFile();
  expected = withLine(expected, 1, "3,128");   // 1P row 1: D is 0x1F, group 3 bit 7
  expected = withLine(expected, 17, "7,4");    // 2P row 8: up
  expected = withLine(expected, 5, "14,1");    // 1P row 5: SHIFT's group outranks S's
  EXPECT_EQ(rig.keyFile(), expected) << "2P row 3 (line 12) keeps 23,103";
  expectExitScreen(rig.vram());
}

TEST(ToolRun, F2AndStopEndWithoutWritingAfterCaptures) {
  // Blanks around a comma, a short mask, a line beyond the seventeenth and an end-of-file
  // byte: any rewrite would change these bytes.
  const std::string file = withLine(canonicalKeyFile(), 9, " 7 , 7") + "99,99\r\n\x1A";
  struct Case {
    Batch ending;
    const char* why;
  };
  const Case cases[] = {
      {tap(kF2Key), "F2 quits without writing"},
      {tap(kStopKey), "STOP on the selection screen quits without writing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    ToolRig rig(file);
    scriptCaptures(rig, severalCaptures());
    rig.host.script(c.ending);
    const RunEnd end = rig.run();
    ASSERT_TRUE(end.programEnded);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(rig.keyFile(), file);
    EXPECT_EQ(rig.state.keys.player1[0].group, 3.0f) << "the captures did happen, in memory only";
    expectExitScreen(rig.vram());
  }
}

// STOP at every step boundary of a run that captures for 2P row 3 and ends with F2. Before
// the quit trap is enabled STOP does nothing; from then on it ends the run through the exit
// screen at that very boundary: nothing more of the abandoned activity is drawn, the row is
// stored only if the capture had got as far as its store, and the key file never changes.
TEST(ToolRun, StopAtAnyStepBoundaryEndsTheRunThere) {
  const auto scriptRun = [](ToolRig& rig) {
    rig.host.script({});
    for (const Batch& b : movesTo(2, 3)) rig.host.script(b);
    rig.script({tap(kReturnKey), {}, hold(kAKey), join({releaseOf(kAKey), tap(kXKey)}), {}, tap(kF2Key)});
  };

  int total = 0;
  int firstStored = 0;  // the first boundary at which 2P row 3 holds the capture
  {
    ToolRig reference;
    scriptRun(reference);
    reference.atBoundary = [&](int i) {
      total = i;
      if (firstStored == 0 && reference.state.keys.player2[2].group == 3.0f) firstStored = i;
    };
    const RunEnd end = reference.run();
    ASSERT_TRUE(end.programEnded);
    ASSERT_GT(firstStored, 0);
  }

  for (int k = 1; k <= total; ++k) {
    SCOPED_TRACE("STOP at step boundary " + std::to_string(k) + " of " + std::to_string(total));
    ToolRig rig;
    scriptRun(rig);
    std::optional<machine::TextVram> atStop;
    std::optional<machine::TextVram> firstChange;
    bool menuAtStop = false;
    bool menuDrawnAfterStop = false;
    const auto menuShown = [&] { return rowText(rig.vram(), 25) == "1.save 2.終了"; };
    rig.atBoundary = [&](int i) {
      if (i == k) {
        rig.host.deliver(tap(kStopKey));
        atStop = rig.vram();
        menuAtStop = menuShown();
      } else if (atStop) {
        if (!firstChange && rig.vram().codes != atStop->codes) firstChange = rig.vram();
        if (!menuAtStop && menuShown()) menuDrawnAfterStop = true;
      }
    };
    const RunEnd end = rig.run();
    ASSERT_TRUE(end.programEnded);
    EXPECT_EQ(end.exitCode, 0);
    EXPECT_EQ(rig.keyFile(), canonicalKeyFile());
    expectExitScreen(rig.vram());

    const bool stored = rig.state.keys.player2[2].group == 3.0f;
    if (k <= 2) {
      EXPECT_TRUE(stored) << "the trap is not enabled yet: the run goes on to its end";
      continue;
    }
    EXPECT_EQ(stored, k >= firstStored);
    EXPECT_FALSE(menuDrawnAfterStop) << "no selection screen is drawn after STOP (during the load "
                                        "or a capture)";
    if (firstChange) {
      // The exit screen's clearing, or, when the screen was blank already, its first line.
      const std::string drawn = screenText(*firstChange);
      EXPECT_TRUE(drawn == std::string(25, '\n') ||
                  drawn == "Plovrin tarv ver 1.00 by Dravo.N\n" + std::string(24, '\n'))
          << "the first thing drawn after STOP belongs to the exit screen:\n" << drawn;
    }
  }
}

// Row 1 of the screen at every step boundary from the first time the exit screen shows its
// banner; STOP is pressed once, at that moment.
std::vector<std::string> firstRowsAfterStopInExitScreen(ToolRig& rig) {
  std::vector<std::string> rows;
  bool pressed = false;
  rig.atBoundary = [&](int) {
    const std::string first = rowText(rig.vram(), 1);
    if (!pressed && first == "Plovrin tarv ver 1.00 by Dravo.N") {
      rig.host.deliver(tap(kStopKey));
      pressed = true;
    } else if (pressed) {
      rows.push_back(first);
    }
  };
  const RunEnd end = rig.run();
  EXPECT_TRUE(end.programEnded);
  EXPECT_EQ(end.exitCode, 0);
  expectExitScreen(rig.vram());
  return rows;
}

TEST(ToolRun, StopDuringAnExitScreenThatF2StartedStartsItOver) {
  ToolRig rig;
  rig.script({{}, tap(kF2Key)});
  const std::vector<std::string> rows = firstRowsAfterStopInExitScreen(rig);
  EXPECT_NE(std::find(rows.begin(), rows.end(), ""), rows.end())
      << "the screen was cleared again: the exit screen began anew";
  EXPECT_EQ(rig.keyFile(), canonicalKeyFile());
}

TEST(ToolRun, StopDuringAnExitScreenThatStopStartedIsNotActedOn) {
  ToolRig rig;
  rig.script({{}, tap(kStopKey)});
  const std::vector<std::string> rows = firstRowsAfterStopInExitScreen(rig);
  EXPECT_EQ(std::find(rows.begin(), rows.end(), ""), rows.end())
      << "the screen was never cleared again: the trap is held while its handler runs";
}

TEST(ToolRun, AMissingKeyFileEndsTheRunWithItsReportBeforeAnyScreen) {
  ToolRig rig(std::nullopt);
  rig.host.script({});
  const RunEnd end = rig.run();
  ASSERT_TRUE(end.programEnded);
  EXPECT_EQ(end.exitCode, platform::run::kFailedExitCode);
  EXPECT_EQ(end.failure,
            "tarv: plv_key.dat: open of the key file failed: No such file or directory (error 53); "
            "'plvkey init' writes the default layout");
  EXPECT_EQ(screenText(rig.vram()), std::string(25, '\n')) << "no screen of the tool was drawn";
  EXPECT_NE(rig.host.consoleOutput.find(errors::fatalErrorMessage(53)), std::string::npos)
      << "the report names error 53";
  EXPECT_FALSE(std::filesystem::exists(rig.directory / "plv_key.dat")) << "no key file is made up";
}

}  // namespace
}  // namespace tarv::app
