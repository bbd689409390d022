#include "os/posix/output_ahead.h"

#include <utility>

#include "os/posix/fd_io.h"

namespace tarv::os::posix {

std::string OutputAhead::withHeldInFront(std::string_view bytes) {
  std::string all = std::exchange(held_, {});
  all += bytes;
  sentAt_ = clock_.now();
  return all;
}

bool OutputAhead::flush() {
  if (held_.empty()) return true;
  sentAt_ = clock_.now();
  return writeAll(fd_, std::exchange(held_, {}));
}

}  // namespace tarv::os::posix
