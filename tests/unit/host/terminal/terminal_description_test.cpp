// What a terminal's terminfo entry says of what the screens need, read from the entries the
// system has (Debian's ncurses-base): which terminals place the cursor, and which have
// colours, CHA and the SGR that turn one attribute off.

#include "host/terminal/terminal_description.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "os/posix/terminfo_entry.h"

namespace tarv::host::terminal {
namespace {

TEST(TerminalDescription, EachTerminalAsItsEntryDescribesIt) {
  const struct {
    const char* term;
    bool placesCursor;
    bool colours;
    bool columnAddress;
    bool attributesOffAlone;
  } cases[] = {
      {"dumb", false, false, false, false},
      {"vt100", true, false, false, false},
      {"vt220", true, false, false, true},
      {"xterm", true, true, true, true},
      {"xterm-256color", true, true, true, true},
      {"linux", true, true, true, true},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.term);
    const std::optional<std::string> entry = os::posix::readTerminfoEntry(k.term);
    if (!entry) GTEST_SKIP() << "no terminfo entry for " << k.term << " (Debian's ncurses-base has it)";
    const std::optional<TerminalDescription> d = describedTerminal(*entry);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->placesCursor, k.placesCursor);
    EXPECT_EQ(d->abilities.colours, k.colours);
    EXPECT_EQ(d->abilities.columnAddress, k.columnAddress);
    EXPECT_EQ(d->abilities.attributesOffAlone, k.attributesOffAlone);
  }
}

TEST(TerminalDescription, BytesThatAreNoEntryDescribeNothing) {
  const std::optional<std::string> vt100 = os::posix::readTerminfoEntry("vt100");
  if (!vt100) GTEST_SKIP() << "no terminfo entry for vt100";
  for (const std::string& bytes : {std::string(), std::string("\x1a\x01", 2), std::string(12, '\0'),
                                   vt100->substr(0, 40), std::string("#!/bin/sh\n")}) {
    EXPECT_FALSE(describedTerminal(bytes).has_value()) << bytes.size() << " bytes";
  }
}

TEST(TerminalDescription, ATerminalThatCannotPlaceTheCursorIsRefusedInOneLine) {
  const struct {
    std::optional<std::string> term;
    const char* refusal;  // nullptr: the terminal will do
  } cases[] = {
      {std::nullopt, "TERM is not set, so the terminal is not known to place the cursor"},
      {"", "TERM is empty, so the terminal is not known to place the cursor"},
      {"no-such-terminal", "TERM=no-such-terminal has no terminfo entry, so the terminal is not known to place the cursor"},
      {"../../etc/passwd", "TERM=../../etc/passwd has no terminfo entry, so the terminal is not known to place the cursor"},
      {"dumb", "TERM=dumb names a terminal that cannot place the cursor"},
      {"vt100", nullptr},
  };
  for (const auto& k : cases) {
    const TerminalChoice choice = terminalNamed(k.term);
    if (k.refusal == nullptr) {
      EXPECT_EQ(choice.refusal, "");
    } else {
      EXPECT_EQ(choice.refusal, std::string(k.refusal) +
                                    ", which the screens need: run tarv in a terminal such as xterm, or set TERM to "
                                    "the terminal's own name");
    }
  }
}

}  // namespace
}  // namespace tarv::host::terminal
