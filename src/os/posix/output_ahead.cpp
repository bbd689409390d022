/*
 * Joins held bytes to the next write, or flushes them alone, through writeAll.
 */
#include "os/posix/output_ahead.h"

#include <utility>

#include "os/posix/fd_io.h"

namespace tarv::os::posix {

bool OutputAhead::write(std::string_view bytes) {
  if (held_.empty()) return writeAll(fd_, bytes);
  // Emptied before the write, so held bytes are not sent again after a failure.
  std::string all = std::exchange(held_, {});
  all += bytes;
  sentAt_ = clock_.now();
  return writeAll(fd_, all);
}

bool OutputAhead::flush() {
  if (held_.empty()) return true;
  sentAt_ = clock_.now();
  return writeAll(fd_, std::exchange(held_, {}));
}

}  // namespace tarv::os::posix
