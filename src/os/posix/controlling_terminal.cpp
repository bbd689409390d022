/*
 * Opens /dev/tty only when standard input is no terminal; the caller owns the descriptor.
 */
#include "os/posix/controlling_terminal.h"

#include <fcntl.h>
#include <unistd.h>

namespace tarv::os::posix {

int openKeyboardTerminal() {
  if (::isatty(STDIN_FILENO) == 1) return -1;
  const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  // A failed tcgetpgrp gives -1, which matches no group either.
  if (::tcgetpgrp(fd) != ::getpgrp()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace tarv::os::posix
