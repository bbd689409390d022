#pragma once
// Questions about a path that the error numbers depend on.

#include <string>

namespace tarv::host::files {

// The directory part of `path` ("." for a bare name).
std::string directoryOf(const std::string& path);
// The last component of `path`.
std::string baseNameOf(const std::string& path);

// Whether the directory that should hold `path` is missing: it does not exist, is not a
// directory, or has been removed while it was still the current directory. A missing file
// in a missing directory is "path not found" (76), not "file not found" (53).
bool pathDirectoryMissing(const std::string& path);

}  // namespace tarv::host::files
