#include "os/files/new_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/files/file_errors.h"
#include "os/files/path_walk.h"

namespace tarv::os::files {

NewFile createNewFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) {
    const int systemError = errno;
    if (systemError == EEXIST) return {NewFileResult::kExists, {}, {}};
    return {NewFileResult::kFailed, openRefusal(systemError, Operation::kCreateKeyFile, path), {}};
  }
  NewFile created{NewFileResult::kCreated, {}, {}};
  created.origin = originOf(path, fd);
  ::close(fd);
  return created;
}

void removeNewFile(const std::string& path) {
  struct stat st {};
  // Only the empty file this run made; anything else under that name is left alone.
  if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0) ::unlink(path.c_str());
}

}  // namespace tarv::os::files
