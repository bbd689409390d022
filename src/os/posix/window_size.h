#pragma once
// Whether a descriptor is a terminal, and how large the system says that terminal is.

#include <optional>

namespace tarv::os::posix {

struct WindowSize {
  int rows = 0;
  int columns = 0;
};

bool isTerminal(int fd);

// Nothing when `fd` is no terminal; 0 rows or columns where the system does not know them.
std::optional<WindowSize> windowSizeOf(int fd);

}  // namespace tarv::os::posix
