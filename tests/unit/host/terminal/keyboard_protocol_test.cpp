// The terminal host on a pseudo-terminal whose far side answers like a terminal: the kitty
// keyboard protocol asked for at keyboard start and its answer read at the first sense or
// wait, so the start never waits for the terminal; its flags pushed only when the terminal
// speaks it, popped on every way out, and the log saying which held-key source was taken.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "answering_terminal.h"
#include "host/keys/kitty/keyboard_protocol.h"
#include "host/terminal/terminal_host.h"
#include "machine/machine.h"
#include "platform/run/program_end.h"
#include "run_end.h"
#include "support/scratch_directory.h"

namespace tarv::host {
namespace {

using testing::endRunIfOver;

using namespace std::chrono_literals;
using testing::AnsweringTerminal;
using Answers = AnsweringTerminal::Answers;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

const std::string kQuery(kitty::kQuery);
const std::string kPush(kitty::kPush);
const std::string kPop(kitty::kPop);

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

std::size_t count(const std::string& s, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + what.size())) ++n;
  return n;
}

class KeyboardProtocolTest : public ::testing::Test {
 protected:
  testing::ScratchDirectory dir;
  machine::Machine machine;

  // Probing as tarv does, but with no X display and no input devices to find.
  HeldKeySettings settings(std::optional<std::string> forced = std::nullopt) const {
    HeldKeySettings s;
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
  const termios before = terminal.modes();
  TerminalHost host(machine, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  ASSERT_TRUE(host.startKeyboard());
  ASSERT_TRUE(terminal.waitFor(kQuery));
  std::this_thread::sleep_for(30ms);
  EXPECT_EQ(terminal.written(), kQuery) << "asked at keyboard start; the answer is read when first needed";
  choose(host);
  ASSERT_TRUE(terminal.waitFor(kPush));
  EXPECT_EQ(terminal.written(), kQuery + kPush + kQuery)
      << "the query, the push, the query again for the flags in force, and nothing else yet";
  EXPECT_NE(log().find("held keys: using kitty: the terminal speaks the keyboard protocol"), std::string::npos)
      << log();

  // Left Shift down, then a with Shift: a report the decoder now reads with its release.
  terminal.type("\x1b[57441u\x1b[97;2u");
  std::this_thread::sleep_for(30ms);
  host.pumpInput(platform::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(), "A");
  EXPECT_EQ(host.senseKeyGroup(14), 1) << "SHIFT is really down";
  terminal.type("\x1b[97;2:3u\x1b[57441;2:3u");
  std::this_thread::sleep_for(30ms);
  host.pumpInput(platform::Host::PumpPoint::PollKey);
  EXPECT_EQ(host.senseKeyGroup(14), 0) << "and really up";

  host.restoreKeyboard();
  ASSERT_TRUE(terminal.waitFor(kPop));
  EXPECT_TRUE(sameModes(terminal.modes(), before));
  EXPECT_EQ(count(terminal.written(), kPop), 1u);
}

TEST_F(KeyboardProtocolTest, TheQueryWaitsOnlyAsLongAsTheTerminalTakesToAnswer) {
  struct Row {
    Answers answers;
    bool pushed;
    std::chrono::milliseconds atLeast, atMost;
    const char* logged;
    const char* why;
  };
  const std::vector<Row> rows = {
      {Answers::ProtocolAndAttributes, true, 0ms, 250ms, "using kitty", "both answers: no waiting"},
      {Answers::KeepsNoEventTypes, false, 0ms, 250ms, "reports no key releases (its flags were 0; 11 pushed, 9 in force)",
       "a terminal that would report presses but no releases is not used: keys would stay held"},
      {Answers::AttributesOnly, false, 0ms, 250ms, "answered the device attributes query but not",
       "a terminal without the protocol is known by its attributes answer"},
      {Answers::Nothing, false, 280ms, 1000ms, "answered neither query within 300 ms",
       "a terminal that answers nothing costs the bounded wait, no more"},
  };
  for (const Row& row : rows) {
    fs::remove(dir / "log");
    AnsweringTerminal terminal(row.answers);
    machine::Machine m;
    TerminalHost host(m, terminal.terminal(), terminal.terminal(), settings());
    host.startConsole();
    const auto t0 = Clock::now();
    host.startKeyboard();
    EXPECT_LE(Clock::now() - t0, 100ms) << row.why << ": the start does not wait for the answer";
    const auto t1 = Clock::now();
    choose(host);
    const auto waited = Clock::now() - t1;
    EXPECT_GE(waited, row.atLeast) << row.why;
    EXPECT_LE(waited, row.atMost) << row.why;
    std::this_thread::sleep_for(30ms);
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
         endRunIfOver(h.pumpInput(platform::Host::PumpPoint::StepBoundary));
       }},
  };
  for (const Case& c : cases) {
    AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
    const termios before = terminal.modes();
    bool ended = false;
    try {
      machine::Machine m;
      TerminalHost host(m, terminal.terminal(), terminal.terminal(), settings());
      host.startConsole();
      host.startKeyboard();
      choose(host);
      ASSERT_TRUE(terminal.waitFor(kPush)) << c.why;
      c.end(host);
    } catch (const platform::ProgramEnd&) {
      ended = true;
    } catch (const std::runtime_error&) {
      ended = true;
    }
    EXPECT_TRUE(ended) << c.why;
    ASSERT_TRUE(terminal.waitFor(kPop)) << c.why;
    EXPECT_EQ(count(terminal.written(), kPop), 1u) << c.why << ": popped once";
    EXPECT_TRUE(sameModes(terminal.modes(), before)) << c.why;
  }
}

TEST_F(KeyboardProtocolTest, TheFatalReportsWaitPopsTheFlagsFirst) {
  // Otherwise the release of the key that led to the report would end its wait at once.
  AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
  TerminalHost host(machine, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  host.startKeyboard();
  choose(host);
  ASSERT_TRUE(terminal.waitFor(kPush));
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    host.flushInputAndWaitForKey();
    done = true;
  });
  EXPECT_TRUE(terminal.waitFor(kPop)) << "popped before the wait";
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(done) << "and still waiting for a key";
  terminal.type("k");
  waiter.join();
  EXPECT_TRUE(done);
  host.restoreKeyboard();
  EXPECT_EQ(count(terminal.written(), kPop), 1u) << "nothing is popped twice";
}

TEST_F(KeyboardProtocolTest, ForcingTheInferredSourceAsksTheTerminalNothing) {
  AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
  TerminalHost host(machine, terminal.terminal(), terminal.terminal(), settings("inferred"));
  host.startConsole();
  host.startKeyboard();
  choose(host);
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(terminal.written(), "");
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
    try {
      machine::Machine m;
      TerminalHost host(m, terminal.terminal(), terminal.terminal(), settings());
      host.startConsole();
      host.startKeyboard();
      c.end(host);
    } catch (const std::runtime_error&) {
    }
    std::this_thread::sleep_for(50ms);
    int pending = -1;
    ASSERT_EQ(::ioctl(terminal.terminal(), FIONREAD, &pending), 0);
    EXPECT_EQ(pending, 0) << c.why << ": the answer was read, and the shell does not get it as typed text";
    EXPECT_EQ(count(terminal.written(), kPush), 0u) << c.why << ": nothing pushed only to be popped";
  }

  // The fatal report's wait before any choice: the answer is no key.
  AnsweringTerminal terminal(Answers::ProtocolAndAttributes);
  TerminalHost host(machine, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  host.startKeyboard();
  std::atomic<bool> done{false};
  std::thread waiter([&] {
    host.flushInputAndWaitForKey();
    done = true;
  });
  std::this_thread::sleep_for(100ms);
  EXPECT_FALSE(done) << "still waiting for a key";
  terminal.type("k");
  waiter.join();
  host.restoreKeyboard();
}

TEST_F(KeyboardProtocolTest, KeysTypedWhileTheQueryWaitsAreKept) {
  AnsweringTerminal terminal(Answers::AttributesOnly);
  terminal.type("x");
  TerminalHost host(machine, terminal.terminal(), terminal.terminal(), settings());
  host.startConsole();
  host.startKeyboard();
  host.pumpInput(platform::Host::PumpPoint::PollKey);
  EXPECT_EQ(bufferText(), "x");
}

}  // namespace
}  // namespace tarv::host
