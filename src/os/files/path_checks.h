#pragma once
// Questions about a path that the error numbers depend on.

#include <string>

namespace tarv::os::files {

// Whether the directory that should hold `path` is missing: it does not exist, is not a
// directory, or has been removed while it was still the current directory. A missing file
// in a missing directory is "path not found" (76), not "file not found" (53).
bool pathDirectoryMissing(const std::string& path);

}  // namespace tarv::os::files
