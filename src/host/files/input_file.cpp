#include "host/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/files/file_errors.h"
#include "host/files/path_walk.h"

namespace tarv::host::files {

FileError InputFile::open(const std::string& path) {
  close();
  origin_ = FileOrigin{};
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return openRefusal(errno, FileStep::OpenForReading, path);
  if (!S_ISREG(st.st_mode)) return notARegularFile(S_ISDIR(st.st_mode), FileStep::OpenForReading);
  // Non-blocking, in case the name was swapped for a FIFO since the look.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return openRefusal(errno, FileStep::OpenForReading, path);
  if (::fstat(fd, &st) != 0) {
    const int systemError = errno;
    ::close(fd);
    return {75, systemError, FileStep::OpenForReading};
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return notARegularFile(S_ISDIR(st.st_mode), FileStep::OpenForReading);
  }
  fd_ = fd;
  origin_ = originOf(path, fd);
  return {};
}

InputFile::ReadResult InputFile::read(std::span<std::uint8_t> into) {
  if (fd_ < 0) return {0, fileErrorOf(EBADF, FileStep::Reading)};
  for (;;) {
    const ssize_t n = ::read(fd_, into.data(), into.size());
    if (n >= 0) return {static_cast<std::size_t>(n), {}};
    if (errno == EINTR) continue;
    return {0, fileErrorOf(errno, FileStep::Reading)};
  }
}

void InputFile::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tarv::host::files
