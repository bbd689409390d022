#pragma once
// Bytes that must reach a terminal ahead of whatever is written to it next, and that go out
// in that same write: the keyboard query asked at keyboard start travels with the first
// frame, instead of costing a write, and a wake of the terminal, of its own. Whoever needs
// them out before anything else is written flushes them.

#include <optional>
#include <string>
#include <string_view>

#include "os/posix/host_clock.h"

namespace tarv::os::posix {

class OutputAhead {
 public:
  OutputAhead(int fd, HostClock& clock) : fd_(fd), clock_(clock) {}

  void hold(std::string_view bytes) { held_ += bytes; }
  // Writes `bytes` with what is held in front of it, in one write; from then on nothing is
  // held. False when the write failed.
  bool write(std::string_view bytes);
  // Writes what is held on its own, if anything: false when the write failed.
  bool flush();
  // When what was last held went out (as the caller's write began); empty while it waits.
  std::optional<HostClock::TimePoint> sentAt() const { return sentAt_; }

 private:
  int fd_;
  HostClock& clock_;
  std::string held_;
  std::optional<HostClock::TimePoint> sentAt_;
};

}  // namespace tarv::os::posix
