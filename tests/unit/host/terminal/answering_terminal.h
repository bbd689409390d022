#pragma once
// A pseudo-terminal whose far side plays a terminal that answers queries: the keyboard
// protocol query (CSI ? u) with its flags, or not at all, and the device attributes request
// (CSI c), or not. The host under test gets the near side; everything it writes is kept.

#include <pty.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace tarv::testing {

class AnsweringTerminal {
 public:
  // ProtocolAndAttributes answers the flags in force: 0, or 11 once they were pushed.
  // KeepsNoEventTypes takes a push of 11 as 9, as a terminal that lacks flag 2 would.
  enum class Answers { ProtocolAndAttributes, KeepsNoEventTypes, AttributesOnly, Nothing };

  explicit AnsweringTerminal(Answers answers);
  ~AnsweringTerminal();
  AnsweringTerminal(const AnsweringTerminal&) = delete;
  AnsweringTerminal& operator=(const AnsweringTerminal&) = delete;

  int terminal() const { return terminal_; }
  void type(std::string_view bytes);
  // Everything the host has written so far.
  std::string written();
  // Waits until what was written contains `text`; false after `limit`.
  bool waitFor(std::string_view text, std::chrono::milliseconds limit = std::chrono::milliseconds(2000));
  termios modes() const;

 private:
  void answer();

  Answers answers_;
  int controller_ = -1;
  int terminal_ = -1;
  std::mutex mutex_;
  std::string written_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace tarv::testing
