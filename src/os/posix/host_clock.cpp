#include "os/posix/host_clock.h"

#include <algorithm>
#include <ctime>
#include <thread>

namespace tarv::os::posix {

namespace {

class SteadyClock final : public HostClock {
 public:
  TimePoint now() override { return std::chrono::steady_clock::now(); }

  int waitFor(std::span<pollfd> fds, std::optional<TimePoint> deadline) override {
    timespec timeout{};
    timespec* limit = nullptr;
    if (deadline) {
      const auto left = std::max(*deadline - now(), Duration::zero());
      const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
      timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
      timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
      limit = &timeout;
    }
    const int ready = ::ppoll(fds.data(), fds.size(), limit, nullptr);
    return ready < 0 ? 0 : ready;  // EINTR: a signal, which its own descriptor shows too
  }

  // sleep_for sleeps on after a signal, so the pause lasts its length.
  void pause(Duration length) override { std::this_thread::sleep_for(length); }
};

}  // namespace

HostClock& steadyClock() {
  static SteadyClock clock;
  return clock;
}

}  // namespace tarv::os::posix
