#include "os/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/files/file_attributes.h"
#include "os/files/file_descriptor.h"
#include "os/files/file_errors.h"
#include "os/files/fresh_file.h"
#include "os/files/path_walk.h"
#include "os/files/write_is_one_step.h"
#include "os/posix/file_size_signal.h"

namespace tarv::os::files {

namespace {

FileError writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EFBIG) os::posix::takeOwnFileSizeSignal();
      return fileErrorOf(errno, Operation::kWriteNewFile);
    }
    if (n == 0) return fileErrorOf(ENOSPC, Operation::kWriteNewFile);  // the disk takes nothing more
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// The old file's attributes, the new content, flushed to the disk, then in the old file's
// place. A fresh file left unfinished is removed, or never had a name.
FileError writeFresh(int directory, const WalkedPath& walked, std::string_view bytes, bool nameless) {
  const bool exists = walked.file.valid();
  FreshFile fresh;
  // Readable by nobody else until it has the old file's attributes.
  if (const FileError e = fresh.create(directory, walked.name, exists ? 0600 : 0666, nameless)) return e;
  if (exists) {
    if (const FileError e = copyAttributes(fresh.fd(), walked.file.get(), walked.fileStatus)) return e;
  }
  if (const FileError e = writeAll(fresh.fd(), bytes)) return e;
  while (::fsync(fresh.fd()) != 0) {
    if (errno != EINTR) return fileErrorOf(errno, Operation::kFlushNewFile);
  }
  return fresh.takePlace();
}

// Whether a path that now goes through a link leads where it led when the file was read.
bool leadsWhereItLed(const FileOrigin& loaded, const WalkedPath& now) {
  if (!loaded.known || !loaded.throughLink) return false;  // a link that was not there
  if (identityOf(now.directoryStatus) != loaded.directory || now.name != loaded.name) return false;
  return !now.file.valid() || identityOf(now.fileStatus) == loaded.file;
}

}  // namespace

FileError replaceFileContents(const std::string& path, std::string_view bytes, const FileOrigin* loaded) {
  const WriteIsOneStep oneStep;

  WalkedPath walked;
  if (const FileError e = walkPath(path, walked, Operation::kWalkToSave)) return e;
  // A link that was not there, or leads elsewhere now: writing through it is not allowed.
  if (walked.throughLink && loaded != nullptr && !leadsWhereItLed(*loaded, walked)) {
    return fileErrorOf(EACCES, Operation::kCheckLinks);
  }
  const std::string& name = walked.name;

  FileDescriptor directory(::openat(walked.directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return fileErrorOf(errno, Operation::kOpenDirectory);

  const bool exists = walked.file.valid();
  const struct stat& old = walked.fileStatus;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return notARegularFile(S_ISDIR(old.st_mode), Operation::kCheckKeyFile);
    // No write bit for anyone: the read-only file, refused also to root, as the system
    // refuses it to anyone else.
    if ((old.st_mode & 0222) == 0) return fileErrorOf(EACCES, Operation::kCheckKeyFile);
    // The rename needs only the directory's permission; the file's own must allow writing
    // it too, as opening it for writing would.
    if (::faccessat(directory.get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
      return fileErrorOf(errno, Operation::kCheckAccess);
    }
  }

  removeStaleFreshFiles(directory.get(), name);
  FileError error = writeFresh(directory.get(), walked, bytes, true);
  if (error.number == FreshFile::kNamelessRefused) error = writeFresh(directory.get(), walked, bytes, false);
  if (error) return error;
  // The rename happened: the file holds the new content. A failed flush of the directory
  // says that a crash of the machine could still undo the rename, not that it did not
  // happen. A directory that cannot be flushed at all has nothing to flush.
  while (::fsync(directory.get()) != 0) {
    if (errno == EINTR) continue;
    if (errno == EINVAL || errno == EROFS) break;
    FileError notFlushed = fileErrorOf(errno, Operation::kFlushDirectory);
    notFlushed.contentInPlace = true;
    return notFlushed;
  }
  return {};
}

}  // namespace tarv::os::files
