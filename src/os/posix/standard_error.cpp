/*
 * Adds the line end to a copy first, so text and line end leave in one writeAll call.
 */
#include "os/posix/standard_error.h"

#include <signal.h>
#include <unistd.h>

#include <string>

#include "os/posix/fd_io.h"

namespace tarv::os::posix {

void writeStandardErrorLine(std::string_view line) {
  ::signal(SIGPIPE, SIG_IGN);
  std::string text(line);
  text += '\n';
  writeAll(STDERR_FILENO, text);
}

}  // namespace tarv::os::posix
