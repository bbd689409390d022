#include "os/posix/fd_io.h"

#include <poll.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "os/posix/signal_watch.h"

namespace tarv::os::posix {

namespace {

using EndingClock = std::chrono::steady_clock;

// A write of an ending run may block where a descriptor takes less than it is given; a
// timer ends it at the deadline. Its SIGALRM is an end signal, which interrupts the write.
class EndingTimer {
 public:
  explicit EndingTimer(EndingClock::duration left) {
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
    itimerval timer{};
    timer.it_value.tv_sec = static_cast<time_t>(us / 1'000'000);
    timer.it_value.tv_usec = static_cast<suseconds_t>(us % 1'000'000);
    if (us == 0) timer.it_value.tv_usec = 1;
    ::setitimer(ITIMER_REAL, &timer, nullptr);
  }
  ~EndingTimer() {
    const int savedErrno = errno;
    const itimerval off{};
    ::setitimer(ITIMER_REAL, &off, nullptr);
    errno = savedErrno;
  }
  EndingTimer(const EndingTimer&) = delete;
  EndingTimer& operator=(const EndingTimer&) = delete;
};

ssize_t writeSome(int fd, std::span<const std::uint8_t> bytes, bool ending) {
  if (!ending) return ::write(fd, bytes.data(), bytes.size());
  const EndingClock::duration left = SignalWatch::endingTimeLeft();
  if (left <= EndingClock::duration::zero()) {
    errno = ETIMEDOUT;
    return -1;
  }
  const EndingTimer timer(left);
  return ::write(fd, bytes.data(), bytes.size());
}

}  // namespace

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // Looked at again for each part: an end signal that interrupted a write makes the rest
    // an ending run's.
    const bool ending = SignalWatch::ending();
    const ssize_t n = writeSome(fd, bytes.subspan(done), ending);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the descriptor non-blocking: wait until it takes more.
      const int timeout = ending ? static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(SignalWatch::endingTimeLeft()).count())
                                 : -1;
      if (ending && timeout <= 0) return false;
      pollfd p{fd, POLLOUT, 0};
      if (::poll(&p, 1, timeout) < 0 && errno != EINTR) return false;
      continue;
    }
    return false;
  }
  return true;
}

bool writeAll(int fd, std::string_view bytes) {
  return writeAll(fd, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

long readSome(int fd, std::span<std::uint8_t> buffer) {
  for (;;) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
    return -2;
  }
}

void writeStandardErrorLine(std::string_view line) {
  ::signal(SIGPIPE, SIG_IGN);
  std::string text(line);
  text += '\n';
  writeAll(STDERR_FILENO, text);
}

}  // namespace tarv::os::posix
