#include "os/posix/environment.h"

#include <cstdlib>

namespace tarv::os::posix {

std::optional<std::string> environmentVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace tarv::os::posix
