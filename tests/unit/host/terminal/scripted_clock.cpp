/*
 * Readiness comes from the real descriptors, polled without blocking, while the time is a number
 * that waits and pauses move.
 */
#include "scripted_clock.h"

namespace tarv::testing {

namespace {
int readyNow(std::span<pollfd> fds) {
  for (pollfd& p : fds) p.revents = 0;
  const int ready = ::poll(fds.data(), fds.size(), 0);
  return ready < 0 ? 0 : ready;
}
}  // namespace

int ScriptedClock::waitFor(std::span<pollfd> fds, std::optional<TimePoint> deadline) {
  if (const int ready = readyNow(fds); ready > 0) return ready;
  ++blocked_;
  if (standing_) {
    standing_();
    if (const int ready = readyNow(fds); ready > 0) return ready;
  }
  if (runNext(events_)) {
    if (const int ready = readyNow(fds); ready > 0) return ready;
  }
  if (!deadline) throw WaitsForever{};
  // A deadline already past leaves the time where it is.
  if (*deadline > now_) now_ = *deadline;
  return 0;
}

void ScriptedClock::pause(Duration length) {
  pauses_.push_back(length);
  runNext(pauseEvents_);
  now_ += length;
}

// The event leaves its queue before it runs, so it may schedule another one for a later wait or
// pause.
bool ScriptedClock::runNext(std::deque<std::function<void()>>& events) {
  if (events.empty()) return false;
  const std::function<void()> event = std::move(events.front());
  events.pop_front();
  event();
  return true;
}

}  // namespace tarv::testing
