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
#include "platform/host/files/path_checks.h"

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

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  void adopt(int fd) {
    reset();
    fd_ = fd;
  }
  // Closes now; the system's answer (0 or an errno value).
  int reset() {
    if (fd_ < 0) return 0;
    const int r = ::close(fd_);
    fd_ = -1;
    // After EINTR the descriptor is gone on Linux and the data are not at stake.
    return r == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

// Where the replaced file lives once every symbolic link on the way is followed.
struct Target {
  std::string directory;
  std::string name;
};

constexpr int kMostLinksFollowed = 40;

int resolveTarget(const std::string& path, Target& target) {
  std::string current = path;
  for (int hop = 0; hop <= kMostLinksFollowed; ++hop) {
    struct stat st {};
    if (::lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) return errorNumberOf(errno, FileStep::OpenForWriting);
      if (pathDirectoryMissing(current)) return 76;
      break;  // a file to create
    }
    if (!S_ISLNK(st.st_mode)) break;
    std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = ::readlink(current.c_str(), link.data(), link.size());
    if (n < 0) return errorNumberOf(errno, FileStep::OpenForWriting);
    // Changed while we looked, or a link to nothing.
    if (n == 0 || static_cast<std::size_t>(n) >= link.size()) return 75;
    link.resize(static_cast<std::size_t>(n));
    current = link.front() == '/' ? link : directoryOf(current) + "/" + link;
    if (hop == kMostLinksFollowed) return 75;
  }
  target.directory = directoryOf(current);
  target.name = baseNameOf(current);
  if (target.name.empty() || target.name == "." || target.name == "..") return 75;
  return 0;
}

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

int writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errorNumberOf(errno, FileStep::Writing);
    }
    if (n == 0) return 61;  // the disk takes nothing more
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Writes the fresh file and renames it over the target; the caller removes the fresh file
// when this fails.
int writeAndRename(int directory, const Target& target, const std::string& fresh,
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
    if (::fchmod(fd, old->st_mode & 07777) != 0) return errorNumberOf(errno, FileStep::Writing);
  }
  if (const int e = writeAll(fd, bytes)) return e;
  while (::fsync(fd) != 0) {
    if (errno != EINTR) return errorNumberOf(errno, FileStep::Writing);
  }
  // Some file systems report a failed write-back only at the close.
  if (const int closeError = file.reset()) return errorNumberOf(closeError, FileStep::Writing);
  if (::renameat(directory, fresh.c_str(), directory, target.name.c_str()) != 0) {
    return errorNumberOf(errno, FileStep::Replacing);
  }
  return 0;
}

}  // namespace

int replaceFileContents(const std::string& path, std::string_view bytes) {
  const ReplaceIsOneStep oneStep;

  Target target;
  if (const int e = resolveTarget(path, target)) return e;

  FileDescriptor directory(::open(target.directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() < 0) {
    return errno == ENOENT ? 76 : errorNumberOf(errno, FileStep::OpenForWriting);
  }

  struct stat old {};
  bool exists = true;
  if (::fstatat(directory.get(), target.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) return errorNumberOf(errno, FileStep::OpenForWriting);
    exists = false;
  }
  if (exists) {
    if (!S_ISREG(old.st_mode)) return 75;
    // No write bit for anyone: the read-only file, refused also to root.
    if ((old.st_mode & 0222) == 0) return 75;
    // The rename needs only the directory's permission; the file's own must allow writing
    // it too, as opening it for writing would.
    if (::faccessat(directory.get(), target.name.c_str(), W_OK, AT_EACCESS) != 0) {
      return errorNumberOf(errno, FileStep::OpenForWriting);
    }
  }

  std::string fresh;
  FileDescriptor file;
  for (int attempt = 0; file.get() < 0; ++attempt) {
    fresh = freshName(target.name);
    const int fd = ::openat(directory.get(), fresh.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                            exists ? 0600 : 0666);
    if (fd >= 0) {
      file.adopt(fd);
      break;
    }
    if (errno == EEXIST && attempt < 100) continue;
    if (errno == EINTR) continue;
    if (errno == ENOENT) return 76;  // the directory went away
    return errorNumberOf(errno, FileStep::OpenForWriting);
  }

  int error = writeAndRename(directory.get(), target, fresh, file, exists ? &old : nullptr, bytes);
  if (error == 0) {
    // The rename happened: the fresh name is gone, and the old content with it.
    if (::fsync(directory.get()) != 0 && errno == EIO) error = 57;
    return error;
  }
  file.reset();
  ::unlinkat(directory.get(), fresh.c_str(), 0);
  return error;
}

}  // namespace tarv::host::files
