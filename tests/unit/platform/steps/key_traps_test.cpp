// Key traps and pollEvents: when handlers run, the CTRL+S pause, the echo switch and what
// pollEvents asks of the host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/text_encoding.h"
#include "platform/keyboard/key_traps.h"
#include "platform/keyboard/keyboard.h"
#include "platform/run/program_end.h"
#include "platform/steps/step_boundary.h"
#include "support/keystrokes.h"
#include "support/platform_fixture.h"

namespace tarv::platform::steps {
namespace {

using keyboard::armKeyTrap;
using keyboard::enableKeyTrap;
using keyboard::initKeyboard;
using keyboard::KeyString;
using keyboard::pollKey;

using namespace tarv::testing::keystrokes;
using host::headless::HeadlessHost;

class KeyTrapsTest : public tarv::testing::PlatformFixture {
 protected:
  void SetUp() override { initKeyboard(); }

  // Trap 30 armed with a handler that counts its runs, and switched on.
  void armQuit() {
    armKeyTrap(30, [this] { ++quitRuns; });
    enableKeyTrap(30);
  }

  int quitRuns = 0;
};

TEST_F(KeyTrapsTest, AHostThatCanTakeNoMoreInputEndsTheRunAsEndProgramDoes) {
  struct Case {
    const char* why;
    void (*operation)();
    bool atTheWait;  // the host's wait is the first to find the input over
  };
  const Case cases[] = {
      {"a step boundary's pump", [] { pollEvents(); }, false},
      {"pollKey's pump", [] { pollKey(); }, false},
      {"the wait of a loop that found nothing", [] { pollEvents(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    armQuit();
    host.consoleRestored = host.keyboardRestored = false;
    run::context().ending = false;
    host.inputOver = !c.atTheWait;
    const int waitsBefore = host.waits;
    if (c.atTheWait) {
      pollKey();
      pollKey();  // two empty polls with nothing drawn: the next boundary waits
      // The frame shown before the wait: from then on the input is over.
      machine.vram.markWritten(1, 1);
      host.onPresent = [this] { host.inputOver = true; };
    }
    int exitCode = -1;
    try {
      c.operation();
    } catch (const run::ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    host.onPresent = nullptr;
    host.inputOver = false;
    EXPECT_EQ(host.waits - waitsBefore, c.atTheWait ? 1 : 0);
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(run::context().ending);
    EXPECT_TRUE(host.consoleRestored) << "the console is given back";
    EXPECT_TRUE(host.keyboardRestored) << "the keyboard is given back";
    EXPECT_EQ(quitRuns, 0) << "no handler runs: the run is over";
  }
}

TEST_F(KeyTrapsTest, OutOfRangeTrapNumbersAreFatalErrorFive) {
  struct Case {
    int number;
    bool arm;
    const char* why;
  };
  const Case cases[] = {
      {26, true, "26-29 have no key"},
      {29, false, "the last of the gap"},
      {0, true, "numbers start at 1"},
      {32, false, "there are 31"},
      {30 + 0x10000, false, "no truncation to 16 bits makes 30 of it"},
  };
  const std::string message = encoding::sjis("引数が許される範囲ではありません(ERR=5)");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    host.consoleOutput.clear();
    run::context().ending = false;
    try {
      if (c.arm) {
        armKeyTrap(c.number, [] {});
      } else {
        enableKeyTrap(c.number);
      }
      ADD_FAILURE() << "trap " << c.number << " was accepted";
    } catch (const run::ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, run::kFailedExitCode);
    }
    EXPECT_NE(host.consoleOutput.find(message), std::string::npos);
  }
  for (int n : {1, 15, 25, 30, 31}) {
    SCOPED_TRACE(n);
    EXPECT_NO_THROW(armKeyTrap(n, [] {}));
    EXPECT_NO_THROW(enableKeyTrap(n));
  }
}

TEST_F(KeyTrapsTest, StopBeforeTheTrapIsEnabledDoesNothing) {
  armKeyTrap(30, [this] { ++quitRuns; });
  host.deliver({kStopKey.press(), up(key::kStop)});
  pollEvents();
  enableKeyTrap(30);
  pollEvents();
  EXPECT_EQ(quitRuns, 0) << "a STOP before the switch was on is not remembered";
  EXPECT_TRUE(pollKey().empty()) << "STOP never gives a key string";
}

TEST_F(KeyTrapsTest, StopRunsTheHandlerAtTheNextStepBoundaryOnce) {
  armQuit();
  host.deliver({kStopKey.press(), up(key::kStop), kStopKey.press(), up(key::kStop)});
  EXPECT_EQ(quitRuns, 0) << "the keyboard side only records";
  pollEvents();
  EXPECT_EQ(quitRuns, 1);
  pollEvents();
  EXPECT_EQ(quitRuns, 1) << "two presses before the boundary count once";
}

TEST_F(KeyTrapsTest, KeysTypedBeforeStopStayPending) {
  armQuit();
  host.deliver({kAKey.press(), kStopKey.press()});
  pollEvents();
  EXPECT_EQ(quitRuns, 1);
  EXPECT_EQ(pollKey(), KeyString('a'));
}

TEST_F(KeyTrapsTest, HandlerIsNotReenteredWhileHeldAndRunsAgainAfterItReturns) {
  int depth = 0;
  int deepest = 0;
  armKeyTrap(30, [&] {
    ++quitRuns;
    ++depth;
    deepest = std::max(deepest, depth);
    // STOP again while the handler runs, and the step boundaries inside it.
    host.deliver({kStopKey.press()});
    pollEvents();
    pollEvents();
    --depth;
  });
  enableKeyTrap(30);
  host.deliver({kStopKey.press()});
  pollEvents();
  EXPECT_EQ(quitRuns, 1);
  EXPECT_EQ(deepest, 1) << "held: the press inside was recorded, not acted on";
  pollEvents();
  EXPECT_EQ(quitRuns, 2) << "the press during the run left the trap pending: it is queued again";
  pollEvents();
  EXPECT_EQ(quitRuns, 3) << "and so on while the handler keeps pressing STOP";
}

TEST_F(KeyTrapsTest, HandlerThatEndsTheProgramKeepsTheTrapHeld) {
  armKeyTrap(30, [this] {
    ++quitRuns;
    throw run::ProgramEnd{0};
  });
  enableKeyTrap(30);
  host.deliver({kStopKey.press()});
  EXPECT_THROW(pollEvents(), run::ProgramEnd);
  host.deliver({kStopKey.press()});
  pollEvents();
  EXPECT_EQ(quitRuns, 1) << "held to the end: later presses are never acted on";
}

TEST_F(KeyTrapsTest, PressBeforeArmingIsQueuedByTheArming) {
  enableKeyTrap(30);
  host.deliver({kStopKey.press()});
  pollEvents();  // pending, but no handler to queue
  armKeyTrap(30, [this] { ++quitRuns; });
  EXPECT_EQ(quitRuns, 0) << "arming runs nothing by itself";
  pollEvents();
  EXPECT_EQ(quitRuns, 1);
}

TEST_F(KeyTrapsTest, OneHandlerPerCallInAscendingOrder) {
  std::vector<int> ran;
  for (int n : {31, 30, 11}) {
    armKeyTrap(n, [&ran, n] { ran.push_back(n); });
    enableKeyTrap(n);
  }
  host.deliver({special(key::kHelp), kStopKey.press(), special(key::kUp)});
  pollEvents();
  EXPECT_EQ(ran, (std::vector<int>{11}));
  pollEvents();
  pollEvents();
  pollEvents();
  EXPECT_EQ(ran, (std::vector<int>{11, 30, 31}));
  EXPECT_TRUE(pollKey().empty()) << "trapped keystrokes never reach pollKey";
}

TEST_F(KeyTrapsTest, NoHandlerStartsOnceTheProgramIsEnding) {
  armQuit();
  host.deliver({kStopKey.press()});
  run::context().ending = true;
  pollEvents();
  EXPECT_EQ(quitRuns, 0);
}

TEST_F(KeyTrapsTest, HandlerMayArmItsOwnTrapAnew) {
  int second = 0;
  armKeyTrap(30, [&] {
    ++quitRuns;
    armKeyTrap(30, [&] { ++second; });  // destroys the running handler's stored copy
  });
  enableKeyTrap(30);
  host.deliver({kStopKey.press()});
  pollEvents();
  host.deliver({kStopKey.press()});
  pollEvents();
  EXPECT_EQ(quitRuns, 1);
  EXPECT_EQ(second, 1);
}

struct PauseCase {
  const char* why;
  std::vector<HeadlessHost::Batch> whileStanding;  // arrives at each wait, in order
  int waits;                                       // waits until the pause ends
  bool quit;                                       // trap 30 ran at that boundary
  bool echoOn = false;                             // the printer echo afterwards
};

TEST_F(KeyTrapsTest, CtrlSStandsStillUntilAKeyEndsThePause) {
  const PauseCase cases[] = {
      {"the next key ends it", {{kAKey.press()}}, 1, false},
      {"INS, CAPS, カナ, GRPH, CTRL, SHIFT and CTRL+S keep it",
       {{special(key::kIns)},
        {down(key::kCaps)},
        {down(key::kKana)},
        {down(key::kGrph), up(key::kGrph)},
        {down(key::kShift), up(key::kShift)},
        {down(key::kCtrl), kCtrlSKey.press(), up(key::kS), up(key::kCtrl)},
        {kReturnKey.press()}},
       7,
       false},
      {"key releases do not end it", {{up(key::kS), up(key::kCtrl)}, {kAKey.press()}}, 2, false},
      {"STOP ends it and the quit trap runs at the same boundary", {{kStopKey.press()}}, 1, true},
      {"CTRL+COPY switches the echo on and ends it", {{down(key::kCtrl), text(key::kCopy, 0x10)}}, 1, false, true},
  };
  for (const PauseCase& c : cases) {
    SCOPED_TRACE(c.why);
    machine.keyboard.reset();
    run::context().keyboard.idle = false;  // the last case's empty pollKey
    run::context().events.echoOn = false;
    armQuit();
    quitRuns = 0;
    host.waits = 0;
    for (const auto& batch : c.whileStanding) host.script(batch);
    host.deliver({down(key::kCtrl), kCtrlSKey.press()});
    pollEvents();
    EXPECT_EQ(host.waits, c.waits);
    EXPECT_FALSE(machine.keyboard.pauseOn);
    EXPECT_EQ(quitRuns, c.quit ? 1 : 0);
    EXPECT_EQ(run::context().events.echoOn, c.echoOn) << "an echo switch taken during the pause is not lost";
    EXPECT_EQ(host.scriptedBatchesLeft(), 0u);
    EXPECT_TRUE(pollKey().empty()) << "the key that ended the pause was consumed, and CTRL+S never arrives";
  }
}

TEST_F(KeyTrapsTest, PauseWaitsForInputInsteadOfSpinning) {
  host.deliver({down(key::kCtrl), kCtrlSKey.press()});
  EXPECT_THROW(pollEvents(), HeadlessHost::ScriptExhausted);
  EXPECT_EQ(host.waits, 1) << "with nothing arriving, the pause blocks in the host";
  EXPECT_TRUE(machine.keyboard.pauseOn);
}

TEST_F(KeyTrapsTest, PauseKeyTypedBeforeTheBoundaryAndAKeyAfterIt) {
  // CTRL+S and a letter both before the boundary: the letter came before the pause stood,
  // so it is an ordinary key and the pause waits for the next one.
  host.deliver({down(key::kCtrl), kCtrlSKey.press(), up(key::kS), up(key::kCtrl), kAKey.press()});
  host.script({text(0x2D, 'b')});
  pollEvents();
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(pollKey(), KeyString('a'));
  EXPECT_TRUE(pollKey().empty());
}

TEST_F(KeyTrapsTest, CtrlCopySwitchesTheEchoAndLeavesTheKeystroke) {
  EXPECT_FALSE(run::context().events.echoOn);
  host.deliver({down(key::kCtrl), text(key::kCopy, 0x10), up(key::kCopy)});
  pollEvents();
  EXPECT_TRUE(run::context().events.echoOn);
  EXPECT_EQ(pollKey(), KeyString(0x10)) << "the console gets the keystroke";
  host.deliver({text(key::kCopy, 0x10), text(key::kCopy, 0x10)});
  pollEvents();
  EXPECT_FALSE(run::context().events.echoOn) << "two presses before the boundary switch once";
}

TEST_F(KeyTrapsTest, EchoSwitchIsTakenBeforeTheHandlerRuns) {
  bool echoSeenByHandler = false;
  armKeyTrap(30, [&] { echoSeenByHandler = run::context().events.echoOn; });
  enableKeyTrap(30);
  host.deliver({kStopKey.press(), down(key::kCtrl), text(key::kCopy, 0x10)});
  pollEvents();
  EXPECT_TRUE(echoSeenByHandler);
}

// What pollEvents asks of the host, in order.
class PollEventsHostTest : public KeyTrapsTest {
 protected:
  void SetUp() override {
    KeyTrapsTest::SetUp();
    host.onPump = [this](run::Host::PumpPoint where) {
      log += where == run::Host::PumpPoint::StepBoundary ? "pump " : "pumpKey ";
    };
  }
  std::string log;
};

TEST_F(PollEventsHostTest, NothingToDoIsOnePumpAndNothingElse) {
  pollEvents();
  const int presents = host.presents;
  log.clear();
  pollEvents();
  pollEvents();
  EXPECT_EQ(log, "pump pump ");
  EXPECT_EQ(host.presents, presents) << "nothing to present";
  EXPECT_EQ(host.waits, 0) << "the tool was not idle";
}

TEST_F(PollEventsHostTest, AChangedScreenIsPresentedOnlyWhenTheToolWaits) {
  machine.vram.setCell(1, 1, 'A', 0xE1);
  pollEvents();
  pollEvents();
  EXPECT_EQ(host.presents, 0) << "a busy boundary shows nothing: the tool has not caught up with its input yet";
  EXPECT_TRUE(pollKey().empty());
  EXPECT_TRUE(pollKey().empty());
  host.script({kAKey.press()});
  pollEvents();
  EXPECT_EQ(host.presents, 1) << "the wait shows the changed screen first";
  EXPECT_EQ(host.waits, 1);
  EXPECT_EQ(pollKey(), KeyString('a'));
  EXPECT_TRUE(pollKey().empty());
  EXPECT_TRUE(pollKey().empty());
  host.script({kAKey.press()});
  pollEvents();
  EXPECT_EQ(host.presents, 1) << "an unchanged screen is not presented again";
}

TEST_F(PollEventsHostTest, IdleBoundaryPresentsThenWaitsThenPumps) {
  pollEvents();
  EXPECT_TRUE(pollKey().empty());
  EXPECT_TRUE(pollKey().empty());
  ASSERT_TRUE(run::context().keyboard.idle);
  machine.vram.setCell(1, 1, 'A', 0xE1);
  host.script({kAKey.press()});
  host.onPump = [this](run::Host::PumpPoint where) {
    log += where == run::Host::PumpPoint::StepBoundary ? "pump" : "pumpKey";
    log += "(p" + std::to_string(host.presents) + " w" + std::to_string(host.waits) + ") ";
  };
  log.clear();
  pollEvents();
  EXPECT_EQ(log, "pump(p0 w0) pump(p1 w1) ") << "pump, present the new frame, wait, pump what arrived";
  EXPECT_FALSE(run::context().keyboard.idle);
  log.clear();
  EXPECT_EQ(pollKey(), KeyString('a'));
  pollEvents();
  EXPECT_EQ(log, "pumpKey(p1 w1) pump(p1 w1) ") << "a key string is no reason to wait";
}

TEST_F(PollEventsHostTest, WaitingLoopBlocksOnEveryPass) {
  // A loop as the capture screen waits for a key: pollKey, then the step boundary.
  host.script({});
  host.script({});
  host.script({kAKey.press()});
  KeyString k;
  int passes = 0;
  while ((k = pollKey()).empty()) {
    pollEvents();
    ++passes;
  }
  EXPECT_EQ(k, KeyString('a'));
  EXPECT_EQ(passes, 4);
  EXPECT_EQ(host.waits, 3) << "after the first empty pass, one wait per pass: the loop never spins";
}

TEST_F(PollEventsHostTest, FirstEmptyPassStillDrawsBeforeTheLoopWaits) {
  // The selection screen's polling loop: its first pass finds no key and then draws the
  // highlight. The drawing must be on the screen before the tool waits for a key.
  bool drawn = false;
  bool shownDrawn = false;
  host.onPresent = [&] { shownDrawn = machine.vram.code(6, 20) == 'X'; };
  EXPECT_THROW(
      for (;;) {
        pollEvents();
        const KeyString k = pollKey();
        pollEvents();
        if (!drawn) {
          machine.vram.setCell(6, 20, 'X', 0xE5);
          drawn = true;
        }
        pollEvents();
        (void)k;
      },
      HeadlessHost::ScriptExhausted);
  EXPECT_TRUE(drawn);
  EXPECT_TRUE(shownDrawn) << "the frame shown while waiting holds the drawing";
}

}  // namespace
}  // namespace tarv::platform::steps
