#pragma once
// The process's environment, read where the tools need it.

#include <optional>
#include <string>

namespace tarv::os::posix {

// The value of variable `name`; nothing when it is not set.
std::optional<std::string> environmentVariable(const char* name);

}  // namespace tarv::os::posix
