#pragma once
// The terminal host's clock in tests: time stands still until the test moves it, and neither
// a wait nor a pause takes real time. A wait returns at once with what is ready. When
// nothing is, the host would block: the clock counts that, and lets the world act meanwhile,
// first the standing answer (a terminal that answers what it was asked), then the next event
// the test scheduled (a key typed, a signal). If that made nothing ready, the wait's deadline
// has come: the time is now the deadline. A wait with nothing ready, nothing scheduled and
// no deadline would last for ever; it throws WaitsForever, which a test can expect. A pause
// moves the time on by its length, and what the test scheduled for it happens during it.

#include <deque>
#include <functional>
#include <vector>

#include "os/posix/host_clock.h"

namespace tarv::testing {

class ScriptedClock : public os::posix::HostClock {
 public:
  struct WaitsForever {};

  TimePoint now() override {
    ++reads_;
    return now_;
  }
  int waitFor(std::span<pollfd> fds, std::optional<TimePoint> deadline) override;
  void pause(Duration length) override;

  void advance(Duration by) { now_ += by; }
  // Happens at the next wait that would block, before its deadline. The event returns once
  // its effect can be seen (typed bytes readable, a signal's handler run).
  void meanwhile(std::function<void()> event) { events_.push_back(std::move(event)); }
  // Happens during the next pause.
  void duringPause(std::function<void()> event) { pauseEvents_.push_back(std::move(event)); }
  // Happens at every wait that would block, before any scheduled event.
  void whileBlocked(std::function<void()> answer) { standing_ = std::move(answer); }

  // Waits that found nothing ready when they began.
  int blockedWaits() const { return blocked_; }
  // How often the time was asked for.
  int reads() const { return reads_; }
  const std::vector<Duration>& pauses() const { return pauses_; }
  std::size_t eventsLeft() const { return events_.size() + pauseEvents_.size(); }

 private:
  static bool runNext(std::deque<std::function<void()>>& events);

  TimePoint now_ = TimePoint{} + std::chrono::hours(1);
  std::function<void()> standing_;
  std::deque<std::function<void()>> events_;
  std::deque<std::function<void()>> pauseEvents_;
  int blocked_ = 0;
  int reads_ = 0;
  std::vector<Duration> pauses_;
};

}  // namespace tarv::testing
