#include "os/holders/open_holders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <vector>

#include "errors/failing_operations.h"
#include "os/files/file_descriptor.h"

namespace tarv::os::holders {

using files::FileDescriptor;
using files::FileError;
using files::FileIdentity;

namespace {

// The pid a name of /proc stands for, or 0.
int pidOf(const char* name) {
  int pid = 0;
  for (const char* c = name; *c != '\0'; ++c) {
    if (*c < '0' || *c > '9' || pid > 100000000) return 0;
    pid = pid * 10 + (*c - '0');
  }
  return pid;
}

// Why the look was cut short: the errno value of an open that a limit on open files or
// on memory refused, which says nothing of the process looked at; 0 while none was.
struct LookUp {
  int cutShort = 0;
  void note(int systemError) {
    if (cutShort == 0 && (systemError == EMFILE || systemError == ENFILE || systemError == ENOMEM)) {
      cutShort = systemError;
    }
  }
};

// The names in the directory open at `fd`, each given to `each` until it returns true:
// getdents64 into a buffer on the stack, with no directory stream to make.
template <typename Each>
bool anyEntry(int fd, Each each) {
  alignas(8) std::array<char, 8192> buffer;
  for (;;) {
    const long n = ::syscall(SYS_getdents64, fd, buffer.data(), buffer.size());
    if (n <= 0) return false;
    for (long at = 0; at < n;) {
      struct Head {
        std::uint64_t inode;
        std::int64_t next;
        unsigned short length;
        unsigned char type;
      } head;
      std::memcpy(&head, buffer.data() + at, sizeof head);
      const char* name = buffer.data() + at + offsetof(Head, type) + 1;
      if (name[0] != '.' && each(name)) return true;
      at += head.length;
    }
  }
}

// Whether one of the links in the folder `folder` of process `pid` (fd, map_files) leads
// to `file`. Each link is looked at with one statx that asks the file system for nothing
// it does not hold already (AT_STATX_DONT_SYNC), so that a descriptor on a hung network or
// FUSE mount cannot hold the look up.
bool linkLeadsTo(LookUp& look, int procDirectory, const std::string& folder, const FileIdentity& file, int& refusal) {
  FileDescriptor links(::openat(procDirectory, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!links.valid()) {
    refusal = errno;
    look.note(errno);
    return false;  // gone, or not ours to look at
  }
  refusal = 0;
  return anyEntry(links.get(), [&](const char* name) {
    struct statx status {};
    if (::statx(links.get(), name, AT_STATX_DONT_SYNC, STATX_INO, &status) != 0) {
      if (refusal == 0) refusal = errno;
      look.note(errno);
      return false;
    }
    return status.stx_ino == file.inode && ::makedev(status.stx_dev_major, status.stx_dev_minor) == file.device;
  });
}

// Whether one of the process's mappings (its /proc/PID/maps: start-end, permissions,
// offset, major:minor in hexadecimal, inode, path) is of `file`. An emulator may map the
// image and close its descriptor.
bool mapsOf(LookUp& look, int procDirectory, const std::string& process, const FileIdentity& file) {
  FileDescriptor fd(::openat(procDirectory, (process + "/maps").c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) {
    look.note(errno);
    return false;
  }
  std::string text;
  std::array<char, 16384> buffer;
  for (ssize_t n; (n = ::read(fd.get(), buffer.data(), buffer.size())) > 0;) text.append(buffer.data(), static_cast<std::size_t>(n));
  for (std::size_t line = 0; line < text.size();) {
    std::size_t end = text.find('\n', line);
    if (end == std::string::npos) end = text.size();
    unsigned major = 0;
    unsigned minor = 0;
    unsigned long long inode = 0;
    if (std::sscanf(text.c_str() + line, "%*s %*s %*s %x:%x %llu", &major, &minor, &inode) == 3 && inode == file.inode &&
        ::makedev(major, minor) == file.device) {
      return true;
    }
    line = end + 1;
  }
  return false;
}

// Whether process `pid` has a descriptor of `file`, or has it mapped.
bool holds(LookUp& look, int procDirectory, int pid, const FileIdentity& file) {
  const std::string process = std::to_string(pid);
  int refusal = 0;
  if (linkLeadsTo(look, procDirectory, process + "/fd", file, refusal)) return true;
  return refusal == 0 && mapsOf(look, procDirectory, process, file);
}

std::string commandName(int procDirectory, int pid) {
  std::string comm(64, '\0');
  FileDescriptor fd(::openat(procDirectory, (std::to_string(pid) + "/comm").c_str(), O_RDONLY | O_CLOEXEC));
  const ssize_t n = fd.valid() ? ::read(fd.get(), comm.data(), comm.size()) : -1;
  comm.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  std::string name;
  for (std::size_t i = 0; i < comm.size(); ++i) {
    const auto c = static_cast<unsigned char>(comm[i]);
    if (c == '\n' && i + 1 == comm.size()) break;
    name += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  return name.empty() ? "an unnamed process" : name;
}

}  // namespace

std::vector<FileHolder> processesHolding(const FileIdentity& file, FileError* cutShort) {
  std::vector<FileHolder> holders;
  LookUp look;
  FileDescriptor proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc.valid()) {
    look.note(errno);
  } else {
    const int self = static_cast<int>(::getpid());
    anyEntry(proc.get(), [&](const char* name) {
      const int pid = pidOf(name);
      if (pid != 0 && pid != self && holds(look, proc.get(), pid, file)) {
        holders.push_back({pid, commandName(proc.get(), pid)});
      }
      return false;
    });
  }
  std::sort(holders.begin(), holders.end(), [](const FileHolder& a, const FileHolder& b) { return a.pid < b.pid; });
  if (cutShort != nullptr) {
    *cutShort = look.cutShort != 0 ? files::fileErrorOf(look.cutShort, errors::Operation::kFindHolders) : FileError{};
  }
  return holders;
}

std::string holdersText(const std::vector<FileHolder>& holders) {
  std::string text;
  for (const FileHolder& h : holders) {
    if (!text.empty()) text += ", ";
    text += h.name + " (pid " + std::to_string(h.pid) + ")";
  }
  return text;
}

}  // namespace tarv::os::holders
