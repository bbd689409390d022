/*
 * Wraps write and read in loops that hide interrupted calls; writing waits while the descriptor is
 * full, reading reports at once that nothing is there.
 */
#include "host/posix/fd_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace tarv::host {

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Someone made the descriptor non-blocking: wait until it takes more.
      pollfd p{fd, POLLOUT, 0};
      // An interrupted poll just leads to another write; an error or hangup wakes it too, and that
      // write then reports it.
      if (::poll(&p, 1, -1) < 0 && errno != EINTR) return false;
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
    // 0 is the end of input, unlike -1 for nothing yet and -2 for an error.
    if (n >= 0) return static_cast<long>(n);
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return -1;
    return -2;
  }
}

}  // namespace tarv::host
