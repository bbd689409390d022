#include "os/files/dos_names.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace tarv::os::files {

namespace {

char foldedLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalButForCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return foldedLetter(x) == foldedLetter(y); });
}

}  // namespace

std::vector<std::string> namesEqualButForCase(const std::string& directory, const std::string& name) {
  std::vector<std::string> found;
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return found;
  DIR* entries = ::fdopendir(fd);
  if (entries == nullptr) {
    ::close(fd);
    return found;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (equalButForCase(entry->d_name, name)) found.emplace_back(entry->d_name);
  }
  ::closedir(entries);
  std::sort(found.begin(), found.end());
  return found;
}

bool nameTaken(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) == 0) return true;
  return errno != ENOENT && errno != ENOTDIR;
}

}  // namespace tarv::os::files
