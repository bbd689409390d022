// The platform's step boundaries over the terminal host: most boundaries skip the host's pump
// (the host says nothing can come of it), and none of them may miss what a pump would have
// brought. A trap acts at the first boundary after its key or signal reached the host.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "host/terminal/terminal_host.h"
#include "machine/machine.h"
#include "platform/keyboard/key_traps.h"
#include "platform/keyboard/keyboard.h"
#include "platform/run/platform_context.h"
#include "platform/steps/step_boundary.h"
#include "pty_pair.h"
#include "scripted_clock.h"

namespace tarv::host::terminal {
namespace {

using testing::PtyPair;
using testing::ScriptedClock;

class StepBoundariesTest : public ::testing::Test {
 protected:
  PtyPair pty;
  ScriptedClock clock;
  machine::Machine machine;
  TerminalHost host{machine, clock, pty.terminal(), pty.terminal()};
  platform::run::PlatformSession session{machine, host};
  int quits = 0;

  StepBoundariesTest() {
    host.startConsole();
    platform::keyboard::initKeyboard();
    platform::keyboard::armKeyTrap(machine::kQuitTrapNumber, [this] { ++quits; });
    platform::keyboard::enableKeyTrap(machine::kQuitTrapNumber);
  }

  // The selection screen's pass: a key string, then the pass's step boundaries.
  platform::keyboard::KeyString pass(int boundaries = 6) {
    const platform::keyboard::KeyString key = platform::keyboard::pollKey();
    for (int i = 0; i < boundaries; ++i) platform::steps::pollEvents();
    return key;
  }
};

TEST_F(StepBoundariesTest, ASignalBetweenBoundariesActsAtTheNextOne) {
  pty.type("ab");
  platform::steps::waitForInput();
  EXPECT_EQ(pass(), platform::keyboard::KeyString('a'));
  ASSERT_FALSE(host.stepBoundaryPumpDue()) << "the boundaries of the pass pump no more";
  ::raise(SIGTERM);
  platform::steps::pollEvents();
  EXPECT_EQ(quits, 1) << "the end request is STOP, taken at the boundary that follows it";
  EXPECT_EQ(pass(), platform::keyboard::KeyString('b')) << "the key typed before it is still there";
}

TEST_F(StepBoundariesTest, StopInAPasteActsAtTheFirstBoundaryAfterItReachedTheKeyboard) {
  pty.type("xy\x03z");
  platform::steps::waitForInput();
  EXPECT_EQ(pass(), platform::keyboard::KeyString('x'));
  EXPECT_EQ(pass(), platform::keyboard::KeyString('y'));
  EXPECT_EQ(quits, 0) << "STOP comes once the tool is back for the key after y";
  EXPECT_TRUE(platform::keyboard::pollKey().empty()) << "STOP stores nothing, and z waits until its record is taken";
  platform::steps::pollEvents();
  EXPECT_EQ(quits, 1) << "the first boundary after STOP reached the keyboard side takes it";
  EXPECT_EQ(pass(), platform::keyboard::KeyString('z'));
  EXPECT_EQ(quits, 1);
}

TEST_F(StepBoundariesTest, APauseInAPasteStandsUntilTheKeyThatEndsIt) {
  // CTRL+S, then a key that ends the pause and is taken by it, then text.
  pty.type("a\x13qb");
  platform::steps::waitForInput();
  EXPECT_EQ(pass(1), platform::keyboard::KeyString('a'));
  EXPECT_TRUE(pass().empty()) << "CTRL+S is no key string; its pause stood and q ended it";
  EXPECT_FALSE(machine.keyboard.pauseOn);
  EXPECT_EQ(pass(), platform::keyboard::KeyString('b'));
}

}  // namespace
}  // namespace tarv::host::terminal
