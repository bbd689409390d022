#include "os/files/path_checks.h"

#include <sys/stat.h>

namespace tarv::os::files {

namespace {

// The directory part of `path` ("." for a bare name).
std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

bool pathDirectoryMissing(const std::string& path) {
  struct stat st {};
  if (::stat(directoryOf(path).c_str(), &st) != 0) return true;
  if (!S_ISDIR(st.st_mode)) return true;
  // A directory that was removed while a process stood in it keeps no links.
  return st.st_nlink == 0;
}

}  // namespace tarv::os::files
