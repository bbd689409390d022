#pragma once
// The terminal host's time: what time it is, the waits for input that end at a deadline
// (the ESC timeout, the keyboard protocol's answer), and pauses that look at no input (the
// fatal report's, before its key wait). The steady clock is the real one. Tests hand the
// host a scripted clock instead, so a deadline passes when the test says, and neither a
// wait that would block nor a pause takes time.

#include <poll.h>

#include <chrono>
#include <optional>
#include <span>

namespace tarv::os::posix {

class HostClock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  using Duration = std::chrono::steady_clock::duration;

  virtual ~HostClock() = default;

  virtual TimePoint now() = 0;
  // Blocks until one of `fds` has an event (revents filled in), a signal arrives or
  // `deadline` passes; without a deadline, as long as it takes. Returns how many of `fds`
  // have events: 0 when the deadline passed or a signal ended the wait.
  virtual int waitFor(std::span<pollfd> fds, std::optional<TimePoint> deadline) = 0;
  // Lets `length` pass, whatever arrives meanwhile: input waits for later, and a signal's
  // flag for the next look at the signals.
  virtual void pause(Duration length) = 0;
};

// std::chrono::steady_clock, ppoll and nanosleep. One for the process.
HostClock& steadyClock();

}  // namespace tarv::os::posix
