#include "os/posix/file_size_signal.h"

#include <time.h>

#include <cerrno>

namespace tarv::os::posix {

void holdFileSizeSignal(sigset_t& held) { sigaddset(&held, SIGXFSZ); }

void takeOwnFileSizeSignal() {
  sigset_t own;
  sigemptyset(&own);
  sigaddset(&own, SIGXFSZ);
  const timespec now{};
  const int savedErrno = errno;
  // Pending, since it is held back; a wait of no time takes it.
  while (::sigtimedwait(&own, nullptr, &now) < 0 && errno == EINTR) {
  }
  errno = savedErrno;
}

}  // namespace tarv::os::posix
