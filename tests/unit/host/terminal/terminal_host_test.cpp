/*
 * Drives a TerminalHost over a pseudo-terminal or over pipes, and checks both of its sides: the
 * bytes that came out, and what the machine's keyboard and screen memory hold afterwards. Typed
 * input takes two steps, which the tests keep apart: a wait finds that bytes are there, and a
 * later pump hands them over as keystrokes. Signals are raised in the test's own process and take
 * effect at the pump or wait that follows. What is to happen while the host blocks is queued on
 * the scripted clock before the call that blocks, and an event that never ran shows in eventsLeft.
 */
#include "host/terminal/terminal_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "encoding/text_encoding.h"
#include "host/keys/terminal_decoder.h"
#include "machine/key_codes.h"
#include "machine/machine.h"
#include "platform/run/program_end.h"
#include "pty_pair.h"
#include "run_end.h"
#include "scripted_clock.h"
#include "support/screen_model.h"
#include "support/vram_text.h"

namespace tarv::host::terminal {
namespace {

using testing::endRunIfOver;

using namespace std::chrono_literals;
using testing::PtyPair;
using testing::putText;
using testing::ScriptedClock;

// Attributes reset, cursor hidden, autowrap off, screen cleared: what a full repaint opens with.
// Fed to a screen model by itself, it gives the modes that a frame leaves behind.
const std::string kRepaint = "\x1b[m\x1b[?25l\x1b[?7l\x1b[2J";

// A view, not a copy: the string has to outlive its use. A temporary in the argument list does, as
// it lasts until the whole call is done.
std::span<const std::uint8_t> bytesOf(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Empties the buffer while reading it, so each expectation sees just the keys that came since the
// call before.
std::string bufferText(machine::Machine& m) {
  std::string s;
  while (!m.keyboard.buffer().empty()) s += static_cast<char>(m.keyboard.buffer().popFront());
  return s;
}

class TerminalHostTest : public ::testing::Test {
 protected:
  PtyPair pty;
  ScriptedClock clock;
  machine::Machine machine;
  // Taken while the fixture is built, before any host has touched the terminal: these are the
  // modes it must get back.
  termios before = pty.modes();

  // The test body owns the host, so it is destroyed before the fixture's pty, clock and machine,
  // which it works on. A test that wants to see the host's end resets the pointer itself.
  std::unique_ptr<TerminalHost> makeHost() {
    return std::make_unique<TerminalHost>(machine, clock, pty.terminal(), pty.terminal());
  }
  void start(TerminalHost& host) {
    host.startConsole();
    host.startKeyboard();
  }
};

TEST_F(TerminalHostTest, NothingReachesTheTerminalBeforeTheFirstFrame) {
  auto host = makeHost();
  start(*host);
  host->pumpInput(platform::run::Host::PumpPoint::StepBoundary);
  EXPECT_EQ(pty.output(), "");
  putText(machine.vram, 1, 1, "1P");
  host->present();
  // Compared byte for byte: after the clear, the two cells in use are all that is sent, and the
  // blank rest of the screen costs nothing.
  EXPECT_EQ(pty.output(), kRepaint + "\x1b[H1P");
}

TEST_F(TerminalHostTest, RawModeHoldsFromKeyboardStartToKeyboardRestore) {
  auto host = makeHost();
  host->startConsole();
  EXPECT_TRUE(testing::sameModes(pty.modes(), before)) << "the console start leaves the modes alone";
  EXPECT_TRUE(host->startKeyboard());
  const termios raw = pty.modes();
  // ICANON off lets a key be read without a line end, ISIG off makes CTRL+C a byte instead of a
  // signal, and ECHO off keeps typed keys off the screen.
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG | IEXTEN), 0u);
  EXPECT_EQ(raw.c_iflag & (IXON | ICRNL), 0u) << "CTRL+S and RETURN arrive as they are";
  host->restoreKeyboard();
  EXPECT_TRUE(testing::sameModes(pty.modes(), before));
}

TEST_F(TerminalHostTest, EveryWayOutRestoresTheModesAndShowsTheCursor) {
  struct Case {
    const char* why;
    void (*end)(TerminalHost&);
  };
  const Case cases[] = {
      {"an exception other than the run's end unwinds",
       [](TerminalHost&) { throw std::runtime_error("unexpected"); }},
      {"SIGTERM before the quit trap is on",
       [](TerminalHost& h) {
         ::raise(SIGTERM);
         endRunIfOver(h.pumpInput(platform::run::Host::PumpPoint::StepBoundary));
       }},
      {"SIGHUP before the quit trap is on",
       [](TerminalHost& h) {
         ::raise(SIGHUP);
         endRunIfOver(h.pumpInput(platform::run::Host::PumpPoint::PollKey));
       }},
      {"SIGINT before the quit trap is on",
       [](TerminalHost& h) {
         ::raise(SIGINT);
         endRunIfOver(h.pumpInput(platform::run::Host::PumpPoint::StepBoundary));
       }},
  };
  for (const Case& c : cases) {
    machine::Machine m;
    bool ended = false;
    try {
      // Declared inside the try block, so the exception destroys the host before a handler's body
      // runs. The checks after the handlers therefore see a terminal that has already been given
      // back. The signal cases need the host started first: by default these signals would end the
      // test process.
      TerminalHost host(m, clock, pty.terminal(), pty.terminal());
      host.startConsole();
      host.startKeyboard();
      putText(m.vram, 5, 1, "screen");
      host.present();
      // Throws the frame's bytes away, so that the next output() holds just what the host wrote on
      // its way out.
      pty.output();
      c.end(host);
    } catch (const platform::run::ProgramEnd& e) {
      EXPECT_EQ(e.exitCode, 0) << c.why;
      ended = true;
    } catch (const std::runtime_error&) {
      ended = true;
    }
    EXPECT_TRUE(ended) << c.why;
    EXPECT_TRUE(testing::sameModes(pty.modes(), before)) << c.why;
    // The model is first put into the frame's state, with the cursor hidden and autowrap off. A
    // visible cursor and autowrap can then come only from the bytes written at the host's end.
    testing::ScreenModel model(25, 80);
    model.feed(kRepaint);  // the state the frame left
    model.feed(pty.output());
    EXPECT_TRUE(model.cursorVisible()) << c.why;
    EXPECT_TRUE(model.autowrap()) << c.why;
    // The frame's last used row is 5, where the text was put, so the cursor belongs on row 5 + 1 =
    // 6.
    EXPECT_EQ(model.cursorRow(), 6) << c.why << ": the shell goes on below the frame";
    EXPECT_EQ(model.cursorColumn(), 1) << c.why;
  }
}

TEST_F(TerminalHostTest, EndRequestsWhileTheQuitTrapIsOnPressStopAfterTheKeysTypedBefore) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  for (int sig : signals) {
    machine::Machine m;
    TerminalHost host(m, clock, pty.terminal(), pty.terminal());
    host.startConsole();
    host.startKeyboard();
    m.keyboard.trap(machine::kQuitTrapNumber).on = true;
    pty.type("a");
    ::raise(sig);
    EXPECT_NO_THROW(host.pumpInput(platform::run::Host::PumpPoint::StepBoundary)) << "signal " << sig;
    EXPECT_TRUE(m.keyboard.trap(machine::kQuitTrapNumber).pressed) << "signal " << sig;
    EXPECT_FALSE(m.keyboard.matrix().isHeld(machine::key::kStop)) << "STOP is pressed and released";
    EXPECT_EQ(bufferText(m), "") << "STOP comes at once, before the key typed before it";
    // Takes STOP's record, as the platform's step boundary would; keys behind a STOP are held back
    // until that is done. The wait after it is needed too: the pump above ran without one, so the
    // typed byte has not been read yet.
    ASSERT_TRUE(m.keyboard.takeRecorded());
    host.waitForInput();
    host.pumpInput(platform::run::Host::PumpPoint::PollKey);
    EXPECT_EQ(bufferText(m), "a") << "the key typed before is still pending";
  }
}

TEST_F(TerminalHostTest, TypedBytesBecomeKeystrokesAtThePump) {
  auto host = makeHost();
  start(*host);
  machine.keyboard.trap(machine::kQuitTrapNumber).on = true;
  pty.type("q\r");
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(machine), "") << "the terminal is read once a wait has found bytes in it, not polled";
  host->waitForInput();
  EXPECT_EQ(clock.blockedWaits(), 0) << "the bytes were there: the wait did not block";
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(machine), "q") << "one key at a time";
  // The buffer was emptied just above, so RETURN is not held back for want of room. The kind of
  // pump decides: a step boundary does not bring the next key, a PollKey does.
  host->pumpInput(platform::run::Host::PumpPoint::StepBoundary);
  EXPECT_EQ(bufferText(machine), "") << "the next comes when the tool is back for a key";
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(machine), "\r");
  pty.type("\x03");  // CTRL+C, a byte in raw mode, is the STOP key
  host->waitForInput();
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_TRUE(machine.keyboard.trap(machine::kQuitTrapNumber).pressed);
}

TEST_F(TerminalHostTest, AStepBoundaryIsAskedToPumpOnlyWhenSomethingMayComeOfIt) {
  // The platform skips a step boundary's pump while the host says nothing can come of it:
  // the flag must be up whenever a pump would hand anything over or take a signal.
  using Point = platform::run::Host::PumpPoint;
  auto host = makeHost();
  start(*host);
  machine.keyboard.trap(machine::kQuitTrapNumber).on = true;
  pty.type("ab");
  host->waitForInput();
  EXPECT_TRUE(host->stepBoundaryPumpDue()) << "a wait found bytes";
  host->pumpInput(Point::PollKey);
  EXPECT_EQ(bufferText(machine), "a");
  EXPECT_FALSE(host->stepBoundaryPumpDue()) << "b waits for the tool's next pollKey, which pumps anyway";
  host->pumpInput(Point::StepBoundary);
  EXPECT_EQ(bufferText(machine), "") << "no step boundary's pump would have handed b over";

  ::raise(SIGWINCH);
  EXPECT_TRUE(host->stepBoundaryPumpDue()) << "a signal raises it at once";
  // A resize signal has nothing to hand over, so one pump settles it and the flag drops again,
  // although b is still waiting.
  host->pumpInput(Point::StepBoundary);
  EXPECT_FALSE(host->stepBoundaryPumpDue());
  host->pumpInput(Point::PollKey);
  EXPECT_EQ(bufferText(machine), "b");

  pty.type("\x03x");  // STOP, then a key held back until pollEvents has taken STOP's record
  host->waitForInput();
  host->pumpInput(Point::PollKey);
  EXPECT_TRUE(machine.keyboard.trap(machine::kQuitTrapNumber).pressed);
  EXPECT_EQ(bufferText(machine), "");
  EXPECT_TRUE(host->stepBoundaryPumpDue()) << "x may go at the boundary after the records are taken";
  ASSERT_TRUE(machine.keyboard.takeRecorded());
  // Here a step boundary does hand over a key, unlike with b above. b waited for the tool to ask
  // for its next key, whereas x was held back just by STOP's record, which has now been taken.
  host->pumpInput(Point::StepBoundary);
  EXPECT_EQ(bufferText(machine), "x");
  EXPECT_FALSE(host->stepBoundaryPumpDue()) << "nothing is left to hand over";

  ::raise(SIGTERM);  // an end request is STOP once the quit trap is on
  EXPECT_TRUE(host->stepBoundaryPumpDue());
  // Cleared so that the expectation at the end can be met only by the press that SIGTERM brings,
  // not by the earlier CTRL+C.
  machine.keyboard.trap(machine::kQuitTrapNumber).pressed = false;
  host->pumpInput(Point::StepBoundary);
  EXPECT_TRUE(machine.keyboard.trap(machine::kQuitTrapNumber).pressed);
}

TEST_F(TerminalHostTest, TheClockIsReadOnceAWaitEndsAndNotAtThePumpsBetween) {
  auto host = makeHost();
  start(*host);
  pty.type("\x1b[B\x1b[A");
  // Reads are counted from here, so that any made while the host was built and started do not
  // matter.
  const int before = clock.reads();
  host->waitForInput();
  EXPECT_EQ(clock.reads() - before, 1) << "the wait's end";
  // Every eighth pump is a PollKey, which makes 13 of them (i = 0, 8, up to 96), more than the two
  // arrow keys typed above need. The buffer is emptied each time, so a full one cannot hold the
  // second key back.
  for (int i = 0; i < 100; ++i) {
    host->pumpInput(i % 8 == 0 ? platform::run::Host::PumpPoint::PollKey
                               : platform::run::Host::PumpPoint::StepBoundary);
    bufferText(machine);
  }
  EXPECT_EQ(clock.reads() - before, 1) << "the bytes read and the keystrokes handed over take the wait's time";
}

TEST_F(TerminalHostTest, WaitingBlocksUntilAKeyArrivesAndDrawsNothingItself) {
  auto host = makeHost();
  start(*host);
  putText(machine.vram, 2, 1, "waiting");
  std::string shownWhileWaiting;
  // Runs inside the wait, once the host has found nothing ready. The output is taken before the
  // key is typed, so a frame drawn by the wait itself would show up here.
  clock.meanwhile([&] {
    shownWhileWaiting = pty.output();
    pty.type("x");
  });
  EXPECT_EQ(host->waitForInput(), platform::run::Host::InputState::Open);
  EXPECT_EQ(clock.blockedWaits(), 1) << "it waited, and the key ended the wait";
  EXPECT_EQ(clock.eventsLeft(), 0u);
  EXPECT_EQ(shownWhileWaiting, "") << "the platform asks for the frame before it waits; the wait adds none";
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(machine), "x");
  EXPECT_THROW(host->waitForInput(), ScriptedClock::WaitsForever) << "with nothing more to come, it waits for ever";
}

TEST_F(TerminalHostTest, ASignalEndsTheWait) {
  auto host = makeHost();
  start(*host);
  // The signal makes no byte readable on the terminal. If it did not itself make something ready
  // that the host waits on, the clock would have neither an event nor a deadline left and would
  // throw WaitsForever.
  clock.meanwhile([] { ::raise(SIGWINCH); });
  EXPECT_EQ(host->waitForInput(), platform::run::Host::InputState::Open);
  EXPECT_EQ(clock.blockedWaits(), 1);
  EXPECT_EQ(clock.eventsLeft(), 0u);
}

TEST_F(TerminalHostTest, ALoneEscWaitsForItsTimeoutAndThenIsTheEscKey) {
  auto host = makeHost();
  start(*host);
  pty.type("\x1b");
  host->waitForInput();
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  // The clock has not moved since the wait that found the byte, so this is also the time from
  // which the timeout runs.
  const auto typed = clock.now();
  EXPECT_EQ(bufferText(machine), "") << "it may still begin a sequence";
  clock.advance(host::keys::TerminalDecoder::kEscapeTimeout - 1ms);
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(machine), "") << "a moment before its timeout it still may";
  // The clock stands 1 ms short of the timeout with nothing scheduled, so this wait blocks and the
  // clock jumps to its deadline. The difference checked next is exact: timeout - 1 ms + 1 ms.
  host->waitForInput();  // nothing typed: the wait ends at the timeout
  EXPECT_EQ(clock.now() - typed, host::keys::TerminalDecoder::kEscapeTimeout);
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(machine), "\x1b");
}

TEST_F(TerminalHostTest, AResizeRepaintsInFullAtTheNextFrame) {
  auto host = makeHost();
  start(*host);
  putText(machine.vram, 1, 1, "1P");
  host->present();
  pty.output();
  machine.vram.changedRows = 0;  // the frame is out, as the platform leaves it
  // The terminal is resized while the tool waits for a key.
  clock.meanwhile([this] {
    // The size changes before the signal is raised, so whoever asks for it in answer to the signal
    // already finds 20 rows of 60 columns.
    pty.resize(20, 60);
    ::raise(SIGWINCH);
  });
  EXPECT_EQ(host->waitForInput(), platform::run::Host::InputState::Open);
  host->pumpInput(platform::run::Host::PumpPoint::StepBoundary);
  EXPECT_EQ(machine.vram.changedRows, machine::kAllRows) << "every row is to be shown anew: the platform asks for it";
  host->present();
  const std::string frame = pty.output();
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // frame begins with a full repaint.
  EXPECT_EQ(frame.rfind(kRepaint, 0), 0u);
  testing::ScreenModel model(20, 60);
  model.feed(frame);
  EXPECT_EQ(model.rowText(1), "1P");
  // The notice stands on the last of the 20 rows and, at 48 characters, fits into 60 columns. It
  // gives columns before rows, the other way round from resize(20, 60).
  EXPECT_EQ(model.rowText(20), "tarv needs an 80x24 terminal (this one is 60x20)");
}

TEST_F(TerminalHostTest, DirectOutputBeforeAnyFrameGoesWhereTheShellsCursorIs) {
  auto host = makeHost();
  start(*host);
  // Sent in the machine's Shift JIS and expected back in the encoding of this source: the host
  // converts text on its way to a terminal.
  const std::string report = encoding::sjis("\r\nファイルが見つかりません(ERR=53)\r\n");
  host->directConsoleOutput(bytesOf(report));
  EXPECT_EQ(pty.output(), "\r\nファイルが見つかりません(ERR=53)\r\n");
  // With no frame shown there is no screen to leave, so the position is ignored; moving to row 1
  // would put the shell's prompt over what stands there.
  host->restoreConsole(1, 1);
  EXPECT_EQ(pty.output(), "") << "the cursor stays after the report";
}

TEST_F(TerminalHostTest, DirectOutputAfterAFrameGoesBelowItAndTheFrameStops) {
  auto host = makeHost();
  start(*host);
  putText(machine.vram, 1, 1, "1P");
  putText(machine.vram, 9, 20, "last row in use");
  host->present();
  testing::ScreenModel model(25, 80);
  model.feed(pty.output());
  putText(machine.vram, 9, 1, "late");  // drawn before the report: the report follows it
  host->directConsoleOutput(bytesOf(encoding::sjis("\r\nエラー")));
  model.feed(pty.output());
  // No present ran after "late" was put, so the report itself must have brought the pending row
  // out first. "late" fills columns 1 to 4, blanks fill 5 to 19, and the older text starts at
  // column 20.
  EXPECT_EQ(model.rowText(9), "late               last row in use");
  EXPECT_EQ(model.rowText(11), "エラー") << "column 1 of row 10, then the report's own line end";
  EXPECT_TRUE(model.cursorVisible());
  // Changes the screen after the report, so that a present or a restore which still drew frames
  // would have something to write.
  putText(machine.vram, 1, 1, "XX");
  host->present();
  host->restoreConsole(3, 1);
  EXPECT_EQ(pty.output(), "") << "the report owns the terminal now";
}

TEST_F(TerminalHostTest, DirectOutputIsMadeSafeForTheTerminal) {
  struct Case {
    std::string sent;
    std::string shown;
    const char* why;
  };
  // One character that takes two bytes in Shift JIS, cut in half to test what becomes of a lead
  // byte whose partner is wrong or late.
  const std::string lead = encoding::sjis("あ").substr(0, 1);
  const std::string trail = encoding::sjis("あ").substr(1, 1);
  // The string with the zero byte is given its length of 6, because a plain literal would end at
  // that byte and leave just the x.
  const Case cases[] = {
      {"A\x1b[2JB", "A[2JB", "ESC is dropped: no sequence of the report's bytes reaches the terminal"},
      {"\x07", "\x07", "the beep is the terminal's bell"},
      {std::string("x\x00\x08\x09\x7fy", 6), "xy", "other control bytes are dropped"},
      {"\\", "¥", "single bytes show the PC-9801 glyph"},
      {lead + "\r", "\r", "a lead byte before CR is lost, CR still acts"},
  };
  // A new machine and host for each case, so that a lead byte held over from one report cannot
  // pair with the first byte of the next.
  for (const Case& c : cases) {
    machine::Machine m;
    TerminalHost host(m, clock, pty.terminal(), pty.terminal());
    host.startConsole();
    host.directConsoleOutput(bytesOf(c.sent));
    EXPECT_EQ(pty.output(), c.shown) << c.why;
  }
  // A pair split over two calls, as byte-at-a-time console output sends it.
  auto host = makeHost();
  host->startConsole();
  // The host has to keep the lead byte between the calls: converted one at a time, the two halves
  // could not come out as the single character expected below.
  host->directConsoleOutput(bytesOf(lead));
  host->directConsoleOutput(bytesOf(trail));
  EXPECT_EQ(pty.output(), "あ");
}

TEST_F(TerminalHostTest, ABeepLeavesTheScreenToTheFrame) {
  auto host = makeHost();
  start(*host);
  putText(machine.vram, 1, 1, "a");
  host->present();
  pty.output();
  host->directConsoleOutput(bytesOf("\x07"));
  EXPECT_EQ(pty.output(), "\x07");
  putText(machine.vram, 1, 2, "b");
  host->present();
  // The lone b proves two things. The beep did not stop the frames as a text report does, and the
  // host still knows that the cursor stands in column 2 after the a, so it sends neither a move
  // nor a repaint.
  EXPECT_EQ(pty.output(), "b");
}

TEST_F(TerminalHostTest, RestoringTheConsoleShowsTheLastFrameAndPutsTheCursorThere) {
  auto host = makeHost();
  start(*host);
  putText(machine.vram, 1, 1, "Plovrin tarv ver 1.00 by Dravo.N");
  putText(machine.vram, 2, 1, "end program");
  // No present was called before this, so restoring must itself show the two rows before it moves
  // the cursor to row 3, column 1.
  host->restoreConsole(3, 1);
  host->restoreKeyboard();
  testing::ScreenModel model(25, 80);
  model.feed(pty.output());
  EXPECT_EQ(model.rowText(1), "Plovrin tarv ver 1.00 by Dravo.N");
  EXPECT_EQ(model.rowText(2), "end program");
  EXPECT_EQ(model.cursorRow(), 3);
  EXPECT_EQ(model.cursorColumn(), 1);
  EXPECT_TRUE(model.cursorVisible());
  EXPECT_TRUE(model.autowrap());
  // Both restores have been done by hand. The destructor must not repeat their output, which would
  // land in the middle of what the shell has written since.
  host.reset();
  EXPECT_EQ(pty.output(), "") << "nothing more at the host's end";
  EXPECT_TRUE(testing::sameModes(pty.modes(), before));
}

TEST_F(TerminalHostTest, TheFatalReportsWaitPausesThrowsAwayWhatCameAndTakesTheNextKey) {
  auto host = makeHost();
  start(*host);
  pty.type("typed ahead");
  host->pumpInput(platform::run::Host::PumpPoint::PollKey);
  pty.type("\x1b[");  // half a sequence, left in the decoder and the terminal
  // Typed inside the pause, so throwing input away before the pause would not catch it. The host
  // has to do so after the pause, or this text would end the wait.
  clock.duringPause([this] { pty.type("during the pause"); });
  // Three bytes but one key. A host that took just the first to end its wait would leave two
  // pending for whoever reads the terminal next.
  clock.meanwhile([this] { pty.type("\x1b[A"); });
  const auto before = clock.now();
  host->pauseAndWaitForKey(200ms);
  EXPECT_EQ(clock.pauses(), std::vector<ScriptedClock::Duration>{200ms}) << "the pause it was told";
  EXPECT_EQ(clock.now() - before, 200ms) << "and no wait with a deadline";
  EXPECT_EQ(clock.blockedWaits(), 1) << "a key typed before or during the pause would have ended the wait at once";
  EXPECT_EQ(clock.eventsLeft(), 0u);
  EXPECT_EQ(pty.pending(), 0u) << "the key that ended the wait was read whole";
  EXPECT_EQ(bufferText(machine), "");
  EXPECT_EQ(pty.output(), "") << "no echo";
}

TEST_F(TerminalHostTest, AnEndRequestEndsTheFatalReportsWait) {
  auto host = makeHost();
  start(*host);
  clock.meanwhile([] { ::raise(SIGTERM); });
  // No key ever comes here, so returning at all shows that the signal ended the wait; otherwise
  // the clock would throw WaitsForever.
  host->pauseAndWaitForKey(200ms);
  EXPECT_EQ(clock.blockedWaits(), 1);
  EXPECT_EQ(clock.eventsLeft(), 0u);
}

TEST_F(TerminalHostTest, AHungUpTerminalEndsTheRun) {
  struct Case {
    bool quitTrapOn;
    const char* why;
  };
  const Case cases[] = {
      {false, "before the quit trap: the run ends plainly"},
      {true, "with the quit trap on: STOP, and a wait that could never end ends the run"},
  };
  for (const Case& c : cases) {
    // Each case gets a terminal of its own, since a hang-up closes the test's side for good.
    PtyPair line;
    machine::Machine m;
    TerminalHost host(m, clock, line.terminal(), line.terminal());
    host.startConsole();
    host.startKeyboard();
    m.keyboard.trap(machine::kQuitTrapNumber).on = c.quitTrapOn;
    line.hangUp();
    EXPECT_EQ(host.waitForInput(), platform::run::Host::InputState::Open) << c.why << ": the wait finds the hang-up";
    if (c.quitTrapOn) {
      // With the trap on, the hang-up first becomes a STOP press, which gives the program a chance
      // to end in its own way. The run is reported as over only at the next wait, for which no
      // input can come any more.
      host.pumpInput(platform::run::Host::PumpPoint::StepBoundary);
      EXPECT_TRUE(m.keyboard.trap(machine::kQuitTrapNumber).pressed) << c.why;
      EXPECT_EQ(host.waitForInput(), platform::run::Host::InputState::Over) << c.why;
    } else {
      EXPECT_EQ(host.pumpInput(platform::run::Host::PumpPoint::StepBoundary), platform::run::Host::InputState::Over)
          << c.why;
    }
  }
}

class RedirectedTest : public ::testing::Test {
 protected:
  // The pipes are opened here and not in a constructor because a fatal ASSERT returns from its
  // function, which works only in one that returns void.
  void SetUp() override {
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
  }
  // An end that a test has closed itself is set to -1, so it is not closed twice; by then its
  // number might belong to another descriptor.
  void TearDown() override {
    for (int fd : {in[0], in[1], out[0], out[1]}) {
      if (fd >= 0) ::close(fd);
    }
  }
  // Reading reaches its end only once no writer is left, so the write end is closed first. The
  // host must have finished writing by then, and a test gets its output in one call.
  std::string written() {
    ::close(out[1]);
    out[1] = -1;
    std::string s;
    char b[256];
    ssize_t n;
    while ((n = ::read(out[0], b, sizeof b)) > 0) s.append(b, static_cast<std::size_t>(n));
    return s;
  }
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  ScriptedClock clock;
  machine::Machine machine;
};

TEST_F(RedirectedTest, OutputThatIsNoTerminalGetsTheBytesUnchangedAndNoFrame) {
  {
    // The host lives in this inner block so that its destructor has run before written() closes
    // the descriptor it writes to. Anything it wrote at its end would appear in the comparison
    // too.
    TerminalHost host(machine, clock, in[0], out[1]);
    EXPECT_FALSE(host.startConsole().outputIsConsole);
    putText(machine.vram, 1, 1, "screen");
    host.present();
    const std::string report = encoding::sjis("\r\n引数が許される範囲ではありません(ERR=5)\r\n\x1b");
    host.directConsoleOutput(bytesOf(report));
    host.writeStandardOutput(bytesOf("line\r\n"));
    host.restoreConsole(3, 1);
  }
  // The same report would be converted and lose its ESC on a terminal. Here the Shift JIS bytes
  // and the ESC come through, and the text put on the screen leaves no trace.
  EXPECT_EQ(written(), encoding::sjis("\r\n引数が許される範囲ではありません(ERR=5)\r\n\x1b") + "line\r\n");
}

// "a" for the byte a, "end", "keyboard", or "over" for a run the host can take no more
// input for; the next byte as pollKey reads it, waiting for input while there is none yet.
std::string nextRead(platform::run::Host& host) {
  using Kind = platform::run::Host::StandardInputRead::Kind;
  using platform::run::Host;
  // A read that yields nothing leads to a wait, then a step boundary's pump, then another read. A
  // signal during the wait thus becomes STOP in the pump, and the next read reports it as a
  // keyboard event before the host could block again.
  for (;;) {
    const Host::StandardInputRead r = host.readStandardInputByte();
    if (r.kind == Kind::Byte) return std::string(1, static_cast<char>(r.byte));
    if (r.kind == Kind::End) return "end";
    if (r.kind == Kind::KeyboardEvent) return "keyboard";
    if (host.waitForInput() == Host::InputState::Over) return "over";
    if (host.pumpInput(Host::PumpPoint::StepBoundary) == Host::InputState::Over) return "over";
  }
}

TEST_F(RedirectedTest, InputThatIsNoTerminalIsReadToItsEnd) {
  TerminalHost host(machine, clock, in[0], out[1]);
  EXPECT_FALSE(host.startKeyboard());
  ASSERT_EQ(::write(in[1], "ab", 2), 2);
  ::close(in[1]);
  in[1] = -1;
  // Closing the write end does not discard what is already in the pipe: both bytes come first, and
  // the end shows only after them.
  EXPECT_EQ(nextRead(host), "a");
  EXPECT_EQ(nextRead(host), "b");
  EXPECT_EQ(nextRead(host), "end");
  EXPECT_EQ(nextRead(host), "end") << "and stays ended";
}

TEST_F(RedirectedTest, AnEndRequestDuringAWaitForRedirectedInputIsStop) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  for (int sig : signals) {
    machine::Machine m;
    TerminalHost host(m, clock, in[0], out[1]);
    host.startKeyboard();
    m.keyboard.trap(machine::kQuitTrapNumber).on = true;
    // The write end stays open with nothing written to it, so neither a byte nor the end of input
    // can finish this read, just the signal.
    clock.meanwhile([sig] { ::raise(sig); });
    EXPECT_EQ(nextRead(host), "keyboard")
        << "signal " << sig << ": the wait gives way to the step boundary";
    EXPECT_EQ(clock.eventsLeft(), 0u) << "signal " << sig << ": it came while the host waited";
    EXPECT_TRUE(m.keyboard.trap(machine::kQuitTrapNumber).pressed) << "signal " << sig;
  }
  {
    // A STOP the pollKey pump brought is acted on before any wait for the byte.
    int other[2];
    // Nothing is written to this pipe and no event is scheduled. A host that waited for a byte
    // before looking at the STOP would make the clock throw WaitsForever.
    ASSERT_EQ(::pipe(other), 0);
    machine::Machine m;
    TerminalHost host(m, clock, other[0], out[1]);
    host.startKeyboard();
    m.keyboard.trap(machine::kQuitTrapNumber).on = true;
    ::raise(SIGINT);
    host.pumpInput(platform::run::Host::PumpPoint::PollKey);
    // The clock is shared with the loop above, whose waits it has already counted, so the count is
    // compared with its value from here.
    const int waitsBefore = clock.blockedWaits();
    EXPECT_EQ(nextRead(host), "keyboard");
    EXPECT_EQ(clock.blockedWaits(), waitsBefore) << "it did not wait for the byte";
    ::close(other[0]);
    ::close(other[1]);
  }
  // Before the quit trap is on, the run just ends.
  TerminalHost host(machine, clock, in[0], out[1]);
  host.startKeyboard();
  clock.meanwhile([] { ::raise(SIGTERM); });
  EXPECT_EQ(nextRead(host), "over");
  EXPECT_EQ(clock.eventsLeft(), 0u);
}

TEST_F(RedirectedTest, AKeyboardTerminalIsRawForTheRunAndGivenBackAtTheEnd) {
  PtyPair keyboard;
  const termios before = keyboard.modes();
  // The last argument gives the host a terminal for its keys apart from standard input, which is a
  // pipe here. It is this terminal whose modes must change and come back.
  TerminalHost host(machine, clock, in[0], out[1], {}, keyboard.terminal());
  EXPECT_FALSE(host.startKeyboard()) << "standard input is still not the console";
  const termios raw = keyboard.modes();
  EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | ISIG), 0u) << "no echo, and CTRL+C is a key";
  EXPECT_EQ(raw.c_iflag & IXON, 0u) << "CTRL+S is a key";
  host.restoreKeyboard();
  EXPECT_TRUE(testing::sameModes(keyboard.modes(), before));
}

TEST(KeyboardTerminal, ItsKeysPlayTheKeyboardWhileKeyStringsComeFromStandardInput) {
  struct Case {
    const char* typed;
    const char* read;  // what the wait for a byte of standard input gives
    bool stop, pause;
    const char* why;
  };
  const Case cases[] = {
      {"\x03", "keyboard", true, false, "CTRL+C is STOP: the wait gives way to the step boundary"},
      {"\x13", "keyboard", false, true, "CTRL+S asks for the pause"},
      {"z", "s", false, false, "an ordinary key stays pending; the byte comes from standard input"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PtyPair keyboard;
    int in[2];
    ASSERT_EQ(::pipe(in), 0);
    machine::Machine m;
    ScriptedClock clock;
    {
      // The keyboard's terminal is the output as well, so an echo, or anything else the host
      // writes, would be found in keyboard.output().
      TerminalHost host(m, clock, in[0], keyboard.terminal(), {}, keyboard.terminal());
      host.startKeyboard();
      m.keyboard.trap(machine::kQuitTrapNumber).on = true;
      // The key first, then the byte of standard input, each while the host waits.
      clock.meanwhile([&] { keyboard.type(c.typed); });
      // Each wait that blocks runs one event. With z, the first wait brings the key, which gives
      // no byte, and the second brings the s, so a single nextRead uses both. With CTRL+C or
      // CTRL+S, nextRead returns after the first.
      clock.meanwhile([&] {
        if (::write(in[1], "s", 1) != 1) ADD_FAILURE() << "write";
      });
      EXPECT_EQ(nextRead(host), c.read);
      EXPECT_EQ(m.keyboard.trap(machine::kQuitTrapNumber).pressed, c.stop);
      EXPECT_EQ(m.keyboard.pauseRequest, c.pause);
      if (c.stop || c.pause) {
        // Without this the next read would report the keyboard event again instead of going on to
        // the byte.
        EXPECT_TRUE(m.keyboard.takeRecorded());  // as pollEvents does
        EXPECT_EQ(nextRead(host), "s") << "the byte is still there after the step boundary";
      } else {
        EXPECT_EQ(bufferText(m), "z") << "left pending in the key buffer";
        // A key code is split into group and bit: 0x29 is 41 = 5 * 8 + 1, so Z is bit 1 of group
        // 5, and that bit alone is 0x02.
        EXPECT_EQ(host.senseKeyGroup(5), 0x02) << "and held: Z is key code 0x29";
      }
      host.restoreKeyboard();
    }
    // Read after the host is gone, so that bytes written by its restore or its destructor would
    // count as well.
    EXPECT_EQ(keyboard.output(), "") << "nothing typed is echoed";
    ::close(in[0]);
    ::close(in[1]);
  }
}

}  // namespace
}  // namespace tarv::host::terminal
