#include "os/files/path_walk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "errors/error_numbers.h"
#include "os/files/file_errors.h"

namespace tarv::os::files {

namespace {

// As many links as the kernel follows in one path before it gives up (ELOOP).
constexpr int kMostLinksFollowed = 40;

// The names still to walk, the next one last.
using PendingNames = std::vector<std::string>;

// Puts the names of `text` in front of those still to walk. A text that ends in "/" names
// a directory, so "." stands for what comes after the slash.
void pushNames(const std::string& text, PendingNames& pending) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t slash = text.find('/', start);
    const std::size_t end = slash == std::string::npos ? text.size() : slash;
    if (end > start) names.push_back(text.substr(start, end - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  if (!text.empty() && text.back() == '/') names.emplace_back(".");
  for (auto name = names.rbegin(); name != names.rend(); ++name) pending.push_back(*name);
}

FileError openDirectoryPath(int at, const char* name, FileDescriptor& into, Operation operation) {
  const int fd = ::openat(at, name, O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return openAtRefusal(errno, operation);
  into.adopt(fd);
  return {};
}

// The kernel's rule for following a link found in `directory`.
bool mayFollow(const struct stat& directory, const struct stat& link) {
  if (link.st_uid == ::geteuid()) return true;
  const bool shared = (directory.st_mode & S_ISVTX) != 0 && (directory.st_mode & S_IWOTH) != 0;
  return !shared || link.st_uid == directory.st_uid;
}

// The text of the link open as `fd` (O_PATH | O_NOFOLLOW): no error, or 75.
FileError linkText(int fd, const struct stat& link, std::string& text, Operation operation) {
  text.assign(static_cast<std::size_t>(link.st_size > 0 ? link.st_size : 255) + 1, '\0');
  const ssize_t n = ::readlinkat(fd, "", text.data(), text.size());
  if (n < 0) return {errors::kBadPathName, errno, operation};
  // Changed while we looked, or a link to nothing (which the kernel does not follow).
  if (n == 0 || static_cast<std::size_t>(n) >= text.size()) return {errors::kBadPathName, ENOENT, operation};
  text.resize(static_cast<std::size_t>(n));
  return {};
}

}  // namespace

int openWalkedForReading(const WalkedPath& walked, struct stat& opened) {
  const int fd = ::openat(walked.directory.get(), walked.name.c_str(),
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return -1;
  // The name may have been swapped between the walk and the open.
  if (::fstat(fd, &opened) != 0 || identityOf(opened) != identityOf(walked.fileStatus)) {
    ::close(fd);
    errno = ESTALE;
    return -1;
  }
  return fd;
}

FileIdentity identityOf(const struct stat& status) {
  return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

FileError walkPath(const std::string& path, WalkedPath& walked, Operation operation) {
  walked = WalkedPath{};
  if (path.empty()) return {errors::kBadPathName, ENOENT, operation};
  PendingNames pending;
  pushNames(path, pending);
  FileDescriptor directory;
  if (const FileError e = openDirectoryPath(AT_FDCWD, path.front() == '/' ? "/" : ".", directory, operation)) return e;
  int linksFollowed = 0;
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    const bool last = pending.empty();
    if (name == "." || name == "..") {
      if (last) return notARegularFile(true, operation);  // a directory, not a file
      if (name == ".") continue;
      FileDescriptor parent;
      if (const FileError e = openDirectoryPath(directory.get(), "..", parent, operation)) return e;
      directory = std::move(parent);
      continue;
    }
    FileDescriptor found(::openat(directory.get(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    struct stat status {};
    if (!found.valid()) {
      if (errno != ENOENT || !last) return openAtRefusal(errno, operation);
      // A directory removed while a process stood in it keeps no links.
      if (::fstat(directory.get(), &walked.directoryStatus) != 0 || walked.directoryStatus.st_nlink == 0) {
        return directoryMissing(ENOENT, operation);
      }
      walked.directory = std::move(directory);
      walked.name = name;
      return {};
    }
    if (::fstat(found.get(), &status) != 0) return fileErrorOf(errno, operation);
    if (S_ISLNK(status.st_mode)) {
      if (++linksFollowed > kMostLinksFollowed) return fileErrorOf(ELOOP, operation);
      struct stat directoryStatus {};
      if (::fstat(directory.get(), &directoryStatus) != 0) return fileErrorOf(errno, operation);
      // Access refused, as the kernel refuses such a link, with the reason said.
      if (!mayFollow(directoryStatus, status)) return {errors::kAccessRefused, kForeignSharedLink, operation};
      std::string text;
      if (const FileError e = linkText(found.get(), status, text, operation)) return e;
      walked.throughLink = true;
      pushNames(text, pending);
      if (text.front() == '/') {
        if (const FileError e = openDirectoryPath(AT_FDCWD, "/", directory, operation)) return e;
      }
      continue;
    }
    if (last) {
      if (::fstat(directory.get(), &walked.directoryStatus) != 0) {
        return fileErrorOf(errno, operation);
      }
      walked.directory = std::move(directory);
      walked.name = name;
      walked.file = std::move(found);
      walked.fileStatus = status;
      return {};
    }
    if (!S_ISDIR(status.st_mode)) return directoryMissing(ENOTDIR, operation);
    directory = std::move(found);
  }
  return notARegularFile(true, operation);  // only "/" and the like: no name at the end
}

FileOrigin originOf(const std::string& path, int openedFd) {
  FileOrigin origin;
  struct stat opened {};
  WalkedPath walked;
  if (::fstat(openedFd, &opened) != 0 || walkPath(path, walked, Operation::kNone) || !walked.file.valid()) {
    return origin;
  }
  // The walk found another file than the open did: the path changed meanwhile.
  if (identityOf(walked.fileStatus) != identityOf(opened)) return origin;
  origin.known = true;
  origin.throughLink = walked.throughLink;
  origin.directory = identityOf(walked.directoryStatus);
  origin.name = walked.name;
  origin.file = identityOf(opened);
  return origin;
}

bool sameExistingFile(const std::string& a, const std::string& b) {
  struct stat first{};
  struct stat second{};
  if (::stat(a.c_str(), &first) != 0 || ::stat(b.c_str(), &second) != 0) return false;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

}  // namespace tarv::os::files
