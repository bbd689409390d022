#include "os/files/fresh_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <ctime>

namespace tarv::os::files {

namespace {

constexpr std::size_t kRandomDigits = 16;
constexpr int kMostNameAttempts = 100;

// Hidden, and short enough for any file system whatever the name's length.
std::string freshNamePrefix(const std::string& name) { return "." + name.substr(0, 200) + "."; }

// At most 1 + 200 + 1 + 16 = 218 bytes, within the 255 that Linux allows a name. The clock and
// process id stand in when no random bytes are ready; a clash is caught by the callers, which try
// again on EEXIST.
std::string freshNameOf(const std::string& name) {
  std::uint64_t random = 0;
  if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    random = (static_cast<std::uint64_t>(now.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(now.tv_nsec)) ^
             (static_cast<std::uint64_t>(::getpid()) << 32);
  }
  char digits[kRandomDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
  return freshNamePrefix(name) + digits;
}

bool refusesNameless(int systemError) {
  // EISDIR: a kernel that does not know O_TMPFILE takes it for O_DIRECTORY.
  return systemError == EOPNOTSUPP || systemError == EISDIR || systemError == EINVAL;
}

}  // namespace

bool isFreshNameOf(const std::string& candidate, const std::string& name) {
  const std::string prefix = freshNamePrefix(name);
  // For plv_key.dat the prefix has 13 characters, so only candidates of exactly 29 go on to the
  // digit check.
  if (candidate.size() != prefix.size() + kRandomDigits || candidate.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  for (std::size_t i = prefix.size(); i < candidate.size(); ++i) {
    const char c = candidate[i];
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

FreshFile::~FreshFile() {
  file_.reset();
  if (!freshName_.empty()) ::unlinkat(directory_, freshName_.c_str(), 0);
}

FileError FreshFile::create(int directory, const std::string& name, mode_t mode, bool nameless) {
  directory_ = directory;
  name_ = name;
  if (nameless) {
    const int fd = ::openat(directory, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
      file_.adopt(fd);
      return {};
    }
    if (refusesNameless(errno)) return {kNamelessRefused, errno, Operation::kOpenNameless};
    return openAtRefusal(errno, Operation::kOpenNameless);
  }
  for (int attempt = 0;; ++attempt) {
    std::string fresh = freshNameOf(name);
    const int fd = ::openat(directory, fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0) {
      file_.adopt(fd);
      freshName_ = std::move(fresh);
      return {};
    }
    if ((errno == EEXIST && attempt < kMostNameAttempts) || errno == EINTR) continue;
    return openAtRefusal(errno, Operation::kCreateNewFile);
  }
}

FileError FreshFile::linkUnderFreshName() {
  // Linking a descriptor itself needs CAP_DAC_READ_SEARCH; its /proc name does not.
  const std::string procName = "/proc/self/fd/" + std::to_string(file_.get());
  for (int attempt = 0;; ++attempt) {
    std::string fresh = freshNameOf(name_);
    int r = ::linkat(file_.get(), "", directory_, fresh.c_str(), AT_EMPTY_PATH);
    if (r != 0 && errno == ENOENT) r = ::linkat(AT_FDCWD, procName.c_str(), directory_, fresh.c_str(), AT_SYMLINK_FOLLOW);
    if (r == 0) {
      freshName_ = std::move(fresh);
      return {};
    }
    if ((errno == EEXIST && attempt < kMostNameAttempts) || errno == EINTR) continue;
    // No /proc, or a file system that cannot link it.
    if (errno == ENOENT || errno == EPERM || errno == EOPNOTSUPP) {
      return {kNamelessRefused, errno, Operation::kLinkNewFile};
    }
    return fileErrorOf(errno, Operation::kLinkNewFile);
  }
}

FileError FreshFile::takePlace() {
  if (freshName_.empty()) {
    if (const FileError e = linkUnderFreshName()) return e;
  }
  // Some file systems report a failed write-back only at the close.
  if (const int closeError = file_.reset()) return fileErrorOf(closeError, Operation::kCloseNewFile);
  if (::renameat(directory_, freshName_.c_str(), directory_, name_.c_str()) != 0) {
    return fileErrorOf(errno, Operation::kRename);
  }
  freshName_.clear();  // the name is the file's own now
  return {};
}

void removeStaleFreshFiles(int directory, const std::string& name, std::chrono::seconds olderThan) {
  // A descriptor of its own, since closedir() closes the one the listing was made from and the
  // caller still needs `directory`.
  const int listing = ::openat(directory, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* entries = ::fdopendir(listing);
  if (entries == nullptr) {
    ::close(listing);
    return;
  }
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  while (const dirent* entry = ::readdir(entries)) {
    const std::string candidate = entry->d_name;
    if (!isFreshNameOf(candidate, name)) continue;
    struct stat st {};
    if (::fstatat(directory, candidate.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    // Another user's file, a link, or a name another process may still be about to rename.
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_nlink != 1) continue;
    // In whole seconds: with the default of 300, a file written 299 seconds ago stays and one of
    // 300 goes. A time in the future gives a negative age, so that file stays too.
    if (now.tv_sec - st.st_mtim.tv_sec < olderThan.count()) continue;
    ::unlinkat(directory, candidate.c_str(), 0);
  }
  ::closedir(entries);
}

}  // namespace tarv::os::files
