// The terminal host on a pseudo-terminal whose far side answers like a terminal: the kitty
// keyboard protocol asked for at keyboard start, sent in front of the first frame, and its
// answer read at the first sense or wait, so the start never waits for the terminal; its flags pushed only when the terminal
// speaks it, popped on every way out, and the log saying which held-key source was taken.
// The terminal answers while the host waits on its scripted clock.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "answering_terminal.h"
#include "host/keys/kitty/keyboard_protocol.h"
#include "host/terminal/terminal_host.h"
#include "machine/machine.h"
#include "platform/run/program_end.h"
#include "run_end.h"
#include "scripted_clock.h"
#include "support/scratch_directory.h"
#include "support/vram_text.h"

namespace tarv::host::terminal {
namespace {

using testing::endRunIfOver;

using namespace std::chrono_literals;
using testing::AnsweringTerminal;
using Answers = AnsweringTerminal::Answers;
using testing::ScriptedClock;
using testing::sameModes;
namespace fs = std::filesystem;

const std::string kQuery(host::keys::kitty::kQuery);
const std::string kPush(host::keys::kitty::kPush);
const std::string kPop(host::keys::kitty::kPop);

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

class KeyboardProtocolTest : public ::testing::Test {
 protected:
  testing::ScratchDirectory dir;
  ScriptedClock clock;
  machine::Machine machine;

  // The terminal answers what it was asked whenever the host waits.
  void answering(AnsweringTerminal& terminal) {
    clock.whileBlocked([&terminal] { terminal.answer(); });
  }

  // Probing as tarv does, but with no X display and no input devices to find.
  host::keys::held::HeldKeySettings settings(std::optional<std::string> forced = std::nullopt) const {
    host::keys::held::HeldKeySettings s;
    s.probe = true;
    s.forced = std::move(forced);
    s.logPath = dir / "log";
    s.inputDeviceDirectory = dir / "no-input";
    return s;
  }
  std::string log() const {
    std::ifstream in(dir / "log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The first sense of a key group chooses the held-key source, as the first wait does.
  static void choose(TerminalHost& host) { host.senseKeyGroup(1); }
  std::string bufferText() {
    std::string s;
    while (!machine.keyboard.buffer().empty()) s += static_cast<char>(machine.keyboard.buffer().popFront());
    return s;
  }
};

TEST_F(KeyboardProtocolTest, ATerminalThatSpeaksItGetsTheFlagsForTheRunAndBackAtTheEnd) {
  AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
  answering(terminal);
  const termios before = terminal.modes();
  TerminalHost host(machine, clock, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  ASSERT_TRUE(host.startKeyboard());
  EXPECT_EQ(terminal.written(), "") << "asked at keyboard start, held for the first output";
  EXPECT_EQ(clock.blockedWaits(), 0);
  choose(host);
  EXPECT_EQ(terminal.written(), kQuery + kPush + kQuery)
      << "with nothing drawn, the query goes out on its own when the answer is needed; then the push, "
         "the query again for the flags in force, and nothing else yet";
  EXPECT_NE(log().find("held keys: using kitty: the terminal speaks the keyboard protocol"), std::string::npos)
      << log();

  // Left Shift down, then a with Shift: a report the decoder now reads with its release.
  // The terminal is read once a wait finds it readable, as the tool waits when idle.
  terminal.type("\x1b[57441u\x1b[97;2u");
  host.waitForInput();
  host.pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(), "A");
  EXPECT_EQ(host.senseKeyGroup(14), 1) << "SHIFT is really down";
  terminal.type("\x1b[97;2:3u\x1b[57441;2:3u");
  host.waitForInput();
  host.pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(host.senseKeyGroup(14), 0) << "and really up";

  host.restoreKeyboard();
  EXPECT_TRUE(sameModes(terminal.modes(), before));
  EXPECT_EQ(count(terminal.written(), kPop), 1u);
}

TEST_F(KeyboardProtocolTest, TheQueryGoesOutInFrontOfTheFirstFrameAndItsAnswerIsAwaitedFromThen) {
  AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
  TerminalHost host(machine, clock, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  ASSERT_TRUE(host.startKeyboard());
  // A start that takes longer than the answer may (a slow disk image): the time allowed
  // runs from when the query goes out, not from when it was asked.
  clock.advance(host::keys::kitty::kAnswerTime * 2);
  testing::putText(machine.vram, 1, 1, "1P");
  host.present();
  const std::string first = terminal.written();
  EXPECT_EQ(first.substr(0, kQuery.size()), kQuery) << "the query leads the first frame";
  EXPECT_NE(first.find("1P", kQuery.size()), std::string::npos) << "and the frame follows it";
  EXPECT_EQ(count(first, kQuery), 1u);
  answering(terminal);
  choose(host);
  EXPECT_EQ(terminal.written().substr(first.size()), kPush + kQuery)
      << "the answer was awaited and read: the flags are pushed";
  EXPECT_NE(log().find("using kitty"), std::string::npos) << log();
  host.restoreKeyboard();
}

TEST_F(KeyboardProtocolTest, TheQueryWaitsOnlyAsLongAsTheTerminalTakesToAnswer) {
  struct Row {
    Answers answers;
    bool pushed;
    std::chrono::milliseconds waited;
    const char* logged;
    const char* why;
  };
  const std::vector<Row> rows = {
      {Answers::ProtocolAndAttributes, true, 0ms, "using kitty", "both answers: no waiting"},
      {Answers::KeepsNoEventTypes, false, 0ms, "reports no key releases (its flags were 0; 15 pushed, 9 in force)",
       "a terminal that would report presses but no releases is not used: keys would stay held"},
      {Answers::AttributesOnly, false, 0ms, "answered the device attributes query but not",
       "a terminal without the protocol is known by its attributes answer"},
      {Answers::Nothing, false, host::keys::kitty::kAnswerTime, "answered neither query within 300 ms",
       "a terminal that answers nothing costs the bounded wait, no more"},
  };
  for (const Row& row : rows) {
    fs::remove(dir / "log");
    AnsweringTerminal terminal(row.answers);
    ScriptedClock rowClock;
    rowClock.whileBlocked([&terminal] { terminal.answer(); });
    machine::Machine m;
    TerminalHost host(m, rowClock, terminal.terminal(), terminal.terminal(), settings());
    host.startConsole();
    host.startKeyboard();
    EXPECT_EQ(rowClock.blockedWaits(), 0) << row.why << ": the start does not wait for the answer";
    const auto chosen = rowClock.now();
    choose(host);
    EXPECT_GE(rowClock.blockedWaits(), 1) << row.why << ": the choice waited for the answer";
    EXPECT_EQ(rowClock.now() - chosen, row.waited) << row.why;
    const std::string written = terminal.written();
    EXPECT_EQ(count(written, kPush) - count(written, kPop), row.pushed ? 1u : 0u) << row.why << ": pushed for the run";
    EXPECT_NE(log().find(row.logged), std::string::npos) << row.why << "\n" << log();
    host.restoreKeyboard();
  }
}

TEST_F(KeyboardProtocolTest, EveryWayOutPopsTheFlags) {
  struct Case {
    const char* why;
    void (*end)(TerminalHost&);
  };
  const Case cases[] = {
      {"an exception unwinds past the host", [](TerminalHost&) { throw std::runtime_error("unexpected"); }},
      {"SIGTERM before the quit trap is on",
       [](TerminalHost& h) {
         ::raise(SIGTERM);
         endRunIfOver(h.pumpInput(platform::run::Host::PumpPoint::StepBoundary));
       }},
  };
  for (const Case& c : cases) {
    AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
    answering(terminal);
    const termios before = terminal.modes();
    bool ended = false;
    try {
      machine::Machine m;
      TerminalHost host(m, clock, terminal.terminal(), terminal.terminal(), settings());
      host.startConsole();
      host.startKeyboard();
      choose(host);
      ASSERT_EQ(count(terminal.written(), kPush), 1u) << c.why;
      c.end(host);
    } catch (const platform::run::ProgramEnd&) {
      ended = true;
    } catch (const std::runtime_error&) {
      ended = true;
    }
    EXPECT_TRUE(ended) << c.why;
    EXPECT_EQ(count(terminal.written(), kPop), 1u) << c.why << ": popped once";
    EXPECT_TRUE(sameModes(terminal.modes(), before)) << c.why;
  }
}

TEST_F(KeyboardProtocolTest, TheFatalReportsWaitPopsTheFlagsFirst) {
  // Otherwise the release of the key that led to the report would end its wait at once.
  AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
  answering(terminal);
  TerminalHost host(machine, clock, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  host.startKeyboard();
  choose(host);
  ASSERT_EQ(count(terminal.written(), kPush), 1u);
  std::string writtenBeforeTheKey;
  clock.meanwhile([&] {
    writtenBeforeTheKey = terminal.written();
    terminal.type("k");
  });
  const int waitsBefore = clock.blockedWaits();
  host.pauseAndWaitForKey(200ms);
  EXPECT_EQ(count(writtenBeforeTheKey, kPop), 1u) << "popped before the wait";
  EXPECT_EQ(clock.blockedWaits() - waitsBefore, 1) << "and waiting until the key came";
  EXPECT_EQ(clock.eventsLeft(), 0u);
  host.restoreKeyboard();
  EXPECT_EQ(count(terminal.written(), kPop), 1u) << "nothing is popped twice";
}

TEST_F(KeyboardProtocolTest, ForcingTheInferredSourceAsksTheTerminalNothing) {
  AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
  answering(terminal);
  TerminalHost host(machine, clock, terminal.terminal(), terminal.terminal(), settings("inferred"));
  host.startConsole();
  host.startKeyboard();
  choose(host);
  EXPECT_EQ(terminal.written(), "");
  EXPECT_EQ(clock.blockedWaits(), 0);
  EXPECT_NE(log().find("using inferred"), std::string::npos) << log();
}

TEST_F(KeyboardProtocolTest, AnAnswerNotYetReadNeverOutlivesTheRunNorEndsTheFatalReportsWait) {
  struct Case {
    const char* why;
    void (*end)(TerminalHost&);
  };
  const Case cases[] = {
      {"the keyboard given back before anything was sensed", [](TerminalHost& h) { h.restoreKeyboard(); }},
      {"the host gone by an exception", [](TerminalHost&) { throw std::runtime_error("unexpected"); }},
  };
  for (const Case& c : cases) {
    AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
    ScriptedClock caseClock;
    caseClock.whileBlocked([&terminal] { terminal.answer(); });
    try {
      machine::Machine m;
      TerminalHost host(m, caseClock, terminal.terminal(), terminal.terminal(), settings());
      host.startConsole();
      host.startKeyboard();
      c.end(host);
    } catch (const std::runtime_error&) {
    }
    terminal.answer();  // whatever is still unanswered
    EXPECT_EQ(terminal.pending(), 0u) << c.why << ": the answer was read, and the shell does not get it as typed text";
    EXPECT_EQ(caseClock.blockedWaits(), 1) << c.why << ": the host waited for it";
    EXPECT_EQ(count(terminal.written(), kPush), 0u) << c.why << ": nothing pushed only to be popped";
  }

  // The fatal report's wait before any choice: the answer is no key.
  AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
  answering(terminal);
  TerminalHost host(machine, clock, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  host.startKeyboard();
  clock.meanwhile([&] { terminal.type("k"); });
  host.pauseAndWaitForKey(200ms);
  EXPECT_EQ(clock.eventsLeft(), 0u) << "still waiting for a key after the answer";
  EXPECT_EQ(terminal.pending(), 0u);
  host.restoreKeyboard();
}

TEST_F(KeyboardProtocolTest, KeysTypedWhileTheQueryWaitsAreKept) {
  AnsweringTerminal terminal(Answers::AttributesOnly);
  terminal.type("x");  // in line mode still: it waits for raw mode
  TerminalHost host(machine, clock, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  host.startKeyboard();
  terminal.answer();  // the answer comes after the key, before the host reads either
  host.waitForInput();
  host.pumpInput(platform::run::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(), "x");
}

}  // namespace
}  // namespace tarv::host::terminal
