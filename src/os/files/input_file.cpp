#include "os/files/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "errors/error_numbers.h"
#include "os/files/file_errors.h"
#include "os/files/path_walk.h"

namespace tarv::os::files {

namespace {

constexpr FileStep kOpen = FileStep::OpenForReading;
// A name swapped between the walk and the open is walked again, a few times at most.
constexpr int kMostWalks = 3;

// The file the walk found, opened for reading by the name the walk found in the directory
// it found it in, no link followed; the caller checks that it is the same file. Its O_PATH
// descriptor is let go first, so that a low limit on open files is met one descriptor later.
// (Opening its /proc name instead costs the kernel a look-up of /proc itself, more than the
// rest of the key file's read.) Non-blocking, in case it is a FIFO after all.
int openWalkedFile(WalkedPath& walked) {
  constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW;
  walked.file.reset();
  return ::openat(walked.directory.get(), walked.name.c_str(), kFlags);
}

}  // namespace

FileError InputFile::open(const std::string& path) {
  close();
  origin_ = FileOrigin{};
  for (int walk = 0; walk < kMostWalks; ++walk) {
    WalkedPath walked;
    if (const FileError e = walkPath(path, walked, kOpen)) return e;
    if (!walked.file.valid()) return fileErrorOf(ENOENT, kOpen);
    if (!S_ISREG(walked.fileStatus.st_mode)) return notARegularFile(S_ISDIR(walked.fileStatus.st_mode), kOpen);
    const int fd = openWalkedFile(walked);
    if (fd < 0) {
      // ELOOP: the name became a link since the walk.
      if (errno == ELOOP || errno == ENOENT) continue;
      return fileErrorOf(errno, kOpen);
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) {
      const int systemError = errno;
      ::close(fd);
      return {errors::kBadPathName, systemError, kOpen};
    }
    if (identityOf(opened) != identityOf(walked.fileStatus)) {
      ::close(fd);
      continue;
    }
    fd_ = fd;
    origin_.known = true;
    origin_.throughLink = walked.throughLink;
    origin_.directory = identityOf(walked.directoryStatus);
    origin_.name = walked.name;
    origin_.file = identityOf(opened);
    return {};
  }
  // The path kept changing under the walk: what it leads to cannot be told.
  return fileErrorOf(EACCES, kOpen);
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

}  // namespace tarv::os::files
