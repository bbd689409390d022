#include "os/files/input_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "os/files/file_errors.h"
#include "os/files/path_walk.h"

namespace tarv::os::files {

namespace {

constexpr Operation kOpen = Operation::kOpenKeyFile;
// A name swapped between the walk and the open is walked again, a few times at most.
constexpr int kMostWalks = 3;

}  // namespace

FileError InputFile::open(const std::string& path) {
  close();
  origin_ = FileOrigin{};
  for (int walk = 0; walk < kMostWalks; ++walk) {
    WalkedPath walked;
    if (const FileError e = walkPath(path, walked, kOpen)) return e;
    if (!walked.file.valid()) return fileErrorOf(ENOENT, kOpen);
    if (!S_ISREG(walked.fileStatus.st_mode)) return notARegularFile(S_ISDIR(walked.fileStatus.st_mode), kOpen);
    // Its O_PATH descriptor let go first, so that a low limit on open files is met one
    // descriptor later.
    walked.file.reset();
    struct stat opened {};
    const int fd = openWalkedForReading(walked, opened);
    if (fd < 0) {
      // ELOOP: the name became a link since the walk; ESTALE: another file's now.
      if (errno == ELOOP || errno == ENOENT || errno == ESTALE) continue;
      return fileErrorOf(errno, kOpen);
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
  if (fd_ < 0) return {0, fileErrorOf(EBADF, Operation::kReadKeyFile)};
  for (;;) {
    const ssize_t n = ::read(fd_, into.data(), into.size());
    if (n >= 0) return {static_cast<std::size_t>(n), {}};
    if (errno == EINTR) continue;
    return {0, fileErrorOf(errno, Operation::kReadKeyFile)};
  }
}

void InputFile::close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
}

}  // namespace tarv::os::files
