/*
 * Answers from isatty and TIOCGWINSZ: a failed ioctl gives nothing, while a zero size is passed on
 * unchanged.
 */
#include "os/posix/window_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace tarv::os::posix {

bool isTerminal(int fd) { return ::isatty(fd) == 1; }

std::optional<WindowSize> windowSizeOf(int fd) {
  winsize ws{};
  if (::ioctl(fd, TIOCGWINSZ, &ws) != 0) return std::nullopt;
  return WindowSize{ws.ws_row, ws.ws_col};
}

}  // namespace tarv::os::posix
