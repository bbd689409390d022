#include "os/files/image_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "errors/error_numbers.h"
#include "os/files/path_walk.h"
#include "os/posix/file_size_signal.h"

namespace tarv::os::files {

namespace {

constexpr Operation kToWrite = Operation::kOpenImageToWrite;

// Whether the open file is one to read and write as an image: a regular file.
FileError checkOpened(int fd, struct stat& status) {
  if (::fstat(fd, &status) != 0) return fileErrorOf(errno, kToWrite);
  if (!S_ISREG(status.st_mode)) return notARegularFile(S_ISDIR(status.st_mode), kToWrite);
  return {};
}

// The path walked as every read of the key file walks it: a link in a sticky directory
// that anyone may write is followed only by the kernel's rule. `status`: the opened file's.
int openForReading(const std::string& path, FileError& error, struct stat& status) {
  constexpr Operation kOpen = Operation::kOpenImage;
  WalkedPath walked;
  if ((error = walkPath(path, walked, kOpen))) return -1;
  if (!walked.file.valid()) {
    error = fileErrorOf(ENOENT, kOpen);
    return -1;
  }
  // Not even opened: a FIFO would wait for a writer, a device might start up.
  if (!S_ISREG(walked.fileStatus.st_mode)) {
    error = notARegularFile(S_ISDIR(walked.fileStatus.st_mode), kOpen);
    return -1;
  }
  const int fd = openWalkedForReading(walked, status);
  // A name swapped between the walk and the open (ESTALE) is refused.
  if (fd < 0) error = fileErrorOf(errno == ESTALE ? EACCES : errno, kOpen);
  return fd;
}

int openForWriting(const std::string& path, FileError& error) {
  WalkedPath walked;
  if ((error = walkPath(path, walked, kToWrite))) return -1;
  if (!walked.file.valid()) {
    error = fileErrorOf(ENOENT, kToWrite);
    return -1;
  }
  const struct stat& status = walked.fileStatus;
  if (!S_ISREG(status.st_mode)) {
    error = notARegularFile(S_ISDIR(status.st_mode), kToWrite);
    return -1;
  }
  // Root could write a file that nobody may; the tool treats it as read-only.
  if ((status.st_mode & 0222) == 0) {
    error = fileErrorOf(EACCES, kToWrite);
    return -1;
  }
  // The last name as the walk found it, and no link put there since.
  const int fd = ::openat(walked.directory.get(), walked.name.c_str(),
                          O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) error = fileErrorOf(errno, kToWrite);
  return fd;
}

}  // namespace

FileError ImageFile::open(const std::string& path, Access access) {
  close();
  size_ = 0;
  identity_ = {};
  FileError error;
  struct stat status {};
  FileDescriptor fd(access == Access::Read ? openForReading(path, error, status) : openForWriting(path, error));
  if (!fd.valid()) return error;
  // What was opened for reading is the regular file the walk found; for writing, it is
  // looked at now.
  if (access != Access::Read) {
    if (FileError e = checkOpened(fd.get(), status)) return e;
  }
  size_ = static_cast<std::uint64_t>(status.st_size);
  identity_ = identityOf(status);
  fd_ = std::move(fd);
  return {};
}

bool ImageFile::openedOnlyHere() const {
  // The signal that says someone opens the file while the lease is held: SIGIO would end
  // the tool; SIGURG does nothing unless asked for.
  if (!fd_.valid() || ::fcntl(fd_.get(), F_SETSIG, SIGURG) != 0) return false;
  if (::fcntl(fd_.get(), F_SETLEASE, F_WRLCK) != 0) return false;
  ::fcntl(fd_.get(), F_SETLEASE, F_UNLCK);
  return true;
}

FileError ImageFile::readAt(std::uint64_t offset, std::span<std::uint8_t> into) const {
  while (!into.empty()) {
    const ssize_t n = ::pread(fd_.get(), into.data(), into.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      return fileErrorOf(errno, Operation::kReadImage);
    }
    if (n == 0) return {errors::kDeviceError, 0, Operation::kReadImage};  // the file is shorter than it was
    into = into.subspan(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return {};
}

FileError ImageFile::writeAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) const {
  while (!bytes.empty()) {
    const ssize_t n = ::pwrite(fd_.get(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      // Past the file size limit: a full disk, as the key file's replace reports it
      // (os/posix/file_size_signal.h).
      if (errno == EFBIG) os::posix::takeOwnFileSizeSignal();
      // A descriptor opened to be read: the write is not allowed.
      return fileErrorOf(errno == EBADF ? EACCES : errno, Operation::kWriteImage);
    }
    if (n == 0) return fileErrorOf(ENOSPC, Operation::kWriteImage);
    bytes = bytes.subspan(static_cast<std::size_t>(n));
    offset += static_cast<std::uint64_t>(n);
  }
  return {};
}

FileError ImageFile::flush() const {
  while (::fdatasync(fd_.get()) != 0) {
    if (errno != EINTR) return fileErrorOf(errno, Operation::kFlushImage);
  }
  return {};
}

}  // namespace tarv::os::files
