#pragma once
// A pseudo-terminal whose far side plays a terminal that answers queries: the keyboard
// protocol query (CSI ? u) with its flags, or not at all, and the device attributes request
// (CSI c), or not. It answers when told (answer(), which a scripted clock runs while the
// host waits), so a test knows when the answers are there. The host under test gets the
// near side; everything it writes is kept.

#include <string>
#include <string_view>

#include "pty_pair.h"

namespace tarv::testing {

class AnsweringTerminal {
 public:
  // ProtocolAndAttributes answers the flags in force: 0, or 11 once they were pushed.
  // KeepsNoEventTypes takes a push of 11 as 9, as a terminal that lacks flag 2 would.
  enum class Answers { ProtocolAndAttributes, KeepsNoEventTypes, AttributesOnly, Nothing };

  explicit AnsweringTerminal(Answers answers) : answers_(answers) {}

  int terminal() const { return pty_.terminal(); }
  void type(std::string_view bytes) { pty_.type(bytes); }
  // Bytes the host could read now.
  std::size_t pending() const { return pty_.pending(); }
  // Answers each query the host has written and that was not answered yet, in the order
  // written; returns once the host can read the answers.
  void answer();
  // Everything the host has written so far.
  std::string written();
  termios modes() const { return pty_.modes(); }

 private:
  Answers answers_;
  PtyPair pty_;
  std::string written_;
  std::size_t scanned_ = 0;
};

}  // namespace tarv::testing
