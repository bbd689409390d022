#include "os/dosnames/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "encoding/ascii_case.h"

namespace tarv::os::dosnames {

std::vector<std::string> namesEqualButForCase(const std::string& directory, const std::string& name) {
  std::vector<std::string> found;
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return found;
  // The entries read straight into a buffer on the stack: a directory stream would take a
  // buffer from the heap, and two more system calls, to read the same entries.
  alignas(dirent64) char buffer[8192];
  for (;;) {
    const ssize_t n = ::getdents64(fd, buffer, sizeof buffer);
    if (n <= 0) break;  // the end, or a directory that cannot be read any further
    for (ssize_t at = 0; at < n;) {
      const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
      if (encoding::equalIgnoringAsciiCase(entry->d_name, name)) found.emplace_back(entry->d_name);
      at += entry->d_reclen;
    }
  }
  ::close(fd);
  std::sort(found.begin(), found.end());
  return found;
}

bool nameTaken(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

}  // namespace tarv::os::dosnames
