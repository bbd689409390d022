#include "platform/host/files/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "platform/host/files/file_errors.h"
#include "platform/host/files/file_descriptor.h"
#include "platform/host/files/path_walk.h"

namespace tarv::host::files {

namespace {

// For the life of the object: holds back the signals that would end the process, so that
// they act once the replace is done; and ignores SIGXFSZ, so that a write beyond the file
// size limit fails as a full disk does instead of killing the process with the fresh file
// left behind.
class ReplaceIsOneStep {
 public:
  ReplaceIsOneStep() {
    sigset_t held;
    sigemptyset(&held);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, s);
    held_ = ::pthread_sigmask(SIG_BLOCK, &held, &previousMask_) == 0;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ignoring_ = ::sigaction(SIGXFSZ, &ignore, &previousFileSizeAction_) == 0;
  }
  ~ReplaceIsOneStep() {
    // A SIGXFSZ raised meanwhile was discarded, since it was ignored.
    if (ignoring_) ::sigaction(SIGXFSZ, &previousFileSizeAction_, nullptr);
    if (held_) ::pthread_sigmask(SIG_SETMASK, &previousMask_, nullptr);
  }
  ReplaceIsOneStep(const ReplaceIsOneStep&) = delete;
  ReplaceIsOneStep& operator=(const ReplaceIsOneStep&) = delete;

 private:
  sigset_t previousMask_{};
  struct sigaction previousFileSizeAction_ {};
  bool held_ = false;
  bool ignoring_ = false;
};

std::string freshName(const std::string& name) {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    random = static_cast<std::uint64_t>(
                 std::chrono::steady_clock::now().time_since_epoch().count()) ^
             (static_cast<std::uint64_t>(::getpid()) << 32);
  }
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random));
  // Hidden, and short enough for any file system whatever the name's length.
  return "." + name.substr(0, 200) + suffix;
}

FileError writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return fileErrorOf(errno, FileStep::Writing);
    }
    if (n == 0) return {61, ENOSPC};  // the disk takes nothing more
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

// Writes the fresh file and renames it over the target; the caller removes the fresh file
// when this fails.
FileError writeAndRename(int directory, const std::string& name, const std::string& fresh,
                   FileDescriptor& file, const struct stat* old, std::string_view bytes) {
  const int fd = file.get();
  if (old != nullptr) {
    // Owner and group first: a change of owner clears the set-id bits that chmod then puts
    // back. Only root (or the owner, for a group it belongs to) may give a file away; when
    // the system refuses, the file becomes this user's.
    struct stat mine {};
    if (::fstat(fd, &mine) == 0 && (mine.st_uid != old->st_uid || mine.st_gid != old->st_gid)) {
      if (::fchown(fd, old->st_uid, old->st_gid) != 0) {
        [[maybe_unused]] const int ignored = ::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
      }
    }
    if (::fchmod(fd, old->st_mode & 07777) != 0) return fileErrorOf(errno, FileStep::Writing);
  }
  if (const FileError e = writeAll(fd, bytes)) return e;
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return fileErrorOf(errno, FileStep::Writing);
  }
  // Some file systems report a failed write-back only at the close.
  if (const int closeError = file.reset()) return fileErrorOf(closeError, FileStep::Writing);
  if (::renameat(directory, fresh.c_str(), directory, name.c_str()) != 0) {
    return fileErrorOf(errno, FileStep::Replacing);
  }
  return {};
}

// Whether a path that now goes through a link leads where it led when the file was read.
bool leadsWhereItLed(const FileOrigin& loaded, const WalkedPath& now) {
  if (!loaded.known || !loaded.throughLink) return false;  // a link that was not there
  if (identityOf(now.directoryStatus) != loaded.directory || now.name != loaded.name) return false;
  return !now.file.valid() || identityOf(now.fileStatus) == loaded.file;
}

}  // namespace

FileError replaceFileContents(const std::string& path, std::string_view bytes, const FileOrigin* loaded) {
  const ReplaceIsOneStep oneStep;

  WalkedPath walked;
  if (const FileError e = walkPath(path, walked)) return e;
  // A link that was not there, or leads elsewhere now: writing through it is not allowed.
  if (walked.throughLink && loaded != nullptr && !leadsWhereItLed(*loaded, walked)) return {75, EACCES};
  const std::string& name = walked.name;

  FileDescriptor directory(::openat(walked.directory.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return fileErrorOf(errno, FileStep::OpenForWriting);

  const bool exists = walked.file.valid();
  const struct stat& old = walked.fileStatus;
  if (exists) {
    if (!S_ISREG(old.st_mode)) return notARegularFile(S_ISDIR(old.st_mode));
    // No write bit for anyone: the read-only file, refused also to root, as the system
    // refuses it to anyone else.
    if ((old.st_mode & 0222) == 0) return {75, EACCES};
    // The rename needs only the directory's permission; the file's own must allow writing
    // it too, as opening it for writing would.
    if (::faccessat(directory.get(), name.c_str(), W_OK, AT_EACCESS) != 0) {
      return fileErrorOf(errno, FileStep::OpenForWriting);
    }
  }

  std::string fresh;
  FileDescriptor file;
  for (int attempt = 0; file.get() < 0; ++attempt) {
    fresh = freshName(name);
    const int fd = ::openat(directory.get(), fresh.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            exists ? 0600 : 0666);
    if (fd >= 0) {
      file.adopt(fd);
      break;
    }
    if (errno == EEXIST && attempt < 100) continue;
    if (errno == EINTR) continue;
    if (errno == ENOENT) return {76, ENOENT};  // the directory went away
    return fileErrorOf(errno, FileStep::OpenForWriting);
  }

  const FileError error = writeAndRename(directory.get(), name, fresh, file, exists ? &old : nullptr, bytes);
  if (!error) {
    // The rename happened: the fresh name is gone, and the old content with it.
    if (::fsync(directory.get()) != 0 && errno == EIO) return {57, EIO};
    return {};
  }
  file.reset();
  ::unlinkat(directory.get(), fresh.c_str(), 0);
  return error;
}

}  // namespace tarv::host::files
