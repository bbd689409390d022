#include "os/files/file_attributes.h"

#include <linux/magic.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace tarv::os::files {

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";
constexpr char kDefaultAcl[] = "system.posix_acl_default";  // directories only

// The access control list as the kernel stores it: a 4-byte version, then 8-byte entries
// of a 16-bit tag, 16-bit permissions and a 32-bit id, little-endian.
constexpr std::size_t kAclHeader = 4;
constexpr std::size_t kAclEntry = 8;
constexpr std::uint16_t kAclGroupObject = 0x04;
constexpr std::uint16_t kAclMask = 0x10;

std::uint16_t littleEndian16(const char* p) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

// Reads the old file's attributes through its /proc name, which works for an O_PATH
// descriptor and needs no right to read the file.
class AttributeReader {
 public:
  explicit AttributeReader(int fd) : path_("/proc/self/fd/" + std::to_string(fd)) {}

  // The names of the attributes; false when they cannot be read.
  bool names(std::vector<std::string>& into) const {
    std::string list;
    if (!read([&](char* buffer, std::size_t size) { return ::listxattr(path_.c_str(), buffer, size); }, list)) {
      return errno == ENOTSUP;  // a file system without attributes: the file has none
    }
    for (std::size_t start = 0; start < list.size();) {
      const std::size_t end = list.find('\0', start);
      into.push_back(list.substr(start, end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return true;
  }

  bool value(const std::string& name, std::string& into) const {
    return read([&](char* buffer, std::size_t size) { return ::getxattr(path_.c_str(), name.c_str(), buffer, size); },
                into);
  }

 private:
  // Asks for the size, then the bytes; again if they grew in between.
  template <typename Call>
  static bool read(Call call, std::string& into) {
    for (int attempt = 0; attempt < 4; ++attempt) {
      const ssize_t size = call(nullptr, 0);
      if (size < 0) return false;
      into.assign(static_cast<std::size_t>(size), '\0');
      const ssize_t got = call(into.data(), into.size());
      if (got >= 0) {
        into.resize(static_cast<std::size_t>(got));
        return true;
      }
      if (errno != ERANGE) return false;
    }
    return false;
  }

  std::string path_;
};

bool noListToRemove(int systemError) {
  return systemError == ENODATA || systemError == ENOTSUP || systemError == ENOSYS;
}

// Whether the file system of `fd` keeps no Unix modes, owners or lists (FAT, exFAT, and
// FUSE file systems such as fusefat or ntfs-3g without permissions), so that its refusal
// to set one (`systemError`) says only that it cannot hold it. The kernel's FAT drivers
// answer EPERM there; elsewhere EPERM is a true refusal.
bool cannotHold(int fd, int systemError) {
  if (systemError == ENOSYS || systemError == EOPNOTSUPP) return true;
  if (systemError != EPERM) return false;
  struct statfs fileSystem {};
  if (::fstatfs(fd, &fileSystem) != 0) return false;
  return fileSystem.f_type == MSDOS_SUPER_MAGIC || fileSystem.f_type == EXFAT_SUPER_MAGIC;
}

// Whether a refused change of owner (`systemError`) says only that this process may not give
// the file away, or that the file system of `fd` keeps no owners.
bool notAllowedToGive(int fd, int systemError) {
  return systemError == EPERM || systemError == EINVAL || cannotHold(fd, systemError);
}

// Whether the fresh file open as `fd` lets nobody do more than `mode` allows.
bool noMoreOpenThan(int fd, mode_t mode) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 && (status.st_mode & 07777 & ~mode) == 0;
}

}  // namespace

mode_t modeWithoutAcl(mode_t mode, std::string_view acl, bool aclKnown) {
  const mode_t others = mode & ~static_cast<mode_t>(070);
  if (!aclKnown) return others;
  if (acl.size() < kAclHeader) return mode;  // no list: the group bits are the group's
  unsigned groupObject = 0;
  unsigned mask = 7;
  for (std::size_t at = kAclHeader; at + kAclEntry <= acl.size(); at += kAclEntry) {
    const std::uint16_t tag = littleEndian16(acl.data() + at);
    const unsigned permissions = littleEndian16(acl.data() + at + 2) & 7u;
    if (tag == kAclGroupObject) groupObject = permissions;
    if (tag == kAclMask) mask = permissions;
  }
  return others | static_cast<mode_t>((groupObject & mask) << 3);
}

FileError copyAttributes(int fresh, int old, const struct stat& oldStatus) {
  // Owner and group first: a change of owner clears the set-id bits and file capabilities
  // that are put back below. Only root (or the owner, for a group it belongs to) may give
  // a file away; when the system does not allow it, the file becomes this user's. Any
  // other failure (the disk's) stops the replace.
  struct stat mine {};
  if (::fstat(fresh, &mine) == 0 && (mine.st_uid != oldStatus.st_uid || mine.st_gid != oldStatus.st_gid)) {
    if (::fchown(fresh, oldStatus.st_uid, oldStatus.st_gid) != 0) {
      if (!notAllowedToGive(fresh, errno)) return fileErrorOf(errno, Operation::kChangeOwner);
      if (::fchown(fresh, static_cast<uid_t>(-1), oldStatus.st_gid) != 0 && !notAllowedToGive(fresh, errno)) {
        return fileErrorOf(errno, Operation::kChangeOwner);
      }
    }
  }

  const AttributeReader reader(old);
  std::vector<std::string> names;
  bool aclKnown = reader.names(names);
  std::string acl;
  for (const std::string& name : names) {
    std::string value;
    if (name == kDefaultAcl) continue;
    if (!reader.value(name, value)) {
      if (name == kAccessAcl) aclKnown = false;
      continue;
    }
    if (name == kAccessAcl) {
      acl = std::move(value);
      continue;
    }
    [[maybe_unused]] const int ignored = ::fsetxattr(fresh, name.c_str(), value.data(), value.size(), 0);
  }

  // The old list, or none: not the one the directory's default list gave the fresh file.
  bool aclAsOld = false;
  if (aclKnown && !acl.empty()) {
    aclAsOld = ::fsetxattr(fresh, kAccessAcl, acl.data(), acl.size(), 0) == 0;
  }
  // A list the directory's default gave the fresh file, which is not the old one's, must go:
  // where it cannot, the replace stops, the old file as it was.
  if (!aclAsOld && ::fremovexattr(fresh, kAccessAcl) != 0 && !noListToRemove(errno)) {
    return fileErrorOf(errno, Operation::kRemoveAcl);
  }

  mode_t mode = oldStatus.st_mode & 07777;
  if (!aclAsOld) mode = modeWithoutAcl(mode, acl, aclKnown);
  // With a list in place, the group bits set its mask, which the old bits already match.
  if (::fchmod(fresh, mode) != 0) {
    const int refusal = errno;
    // A file system without modes gives every file the mode of its mount: the save goes
    // on where that is no more open than the old file.
    if (!cannotHold(fresh, refusal) || !noMoreOpenThan(fresh, mode)) {
      return fileErrorOf(refusal, Operation::kChangeMode);
    }
  }
  return {};
}

}  // namespace tarv::os::files
