#include "os/files/open_holders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <vector>

#include <cerrno>

#include "os/files/file_descriptor.h"
#include "os/files/path_walk.h"

namespace tarv::os::files {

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

// The start of a small file of /proc; empty when it cannot be read.
std::string procText(LookUp& look, int at, const std::string& path, std::size_t most = 4096) {
  FileDescriptor fd(::openat(at, path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd.valid()) look.note(errno);
  std::string text(most, '\0');
  const ssize_t n = fd.valid() ? ::read(fd.get(), text.data(), text.size()) : -1;
  text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return text;
}

// The number after `field` at the start of a line of `text`, if there is one.
bool fieldOf(const std::string& text, const std::string& field, std::uint64_t& value) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(field, 0) == 0) {
      value = std::strtoull(line.c_str() + field.size(), nullptr, 10);
      return true;
    }
  }
  return false;
}

// Whether one of the mounts `mounts` of the process (its /proc/PID/mountinfo) is the
// file system of device `device`.
bool onDevice(const std::string& mountInfo, const std::set<std::uint64_t>& mounts, std::uint64_t device) {
  std::istringstream lines(mountInfo);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::uint64_t id = 0;
    std::string parent;
    std::string majorMinor;
    if (!(fields >> id >> parent >> majorMinor) || mounts.count(id) == 0) continue;
    unsigned major = 0;
    unsigned minor = 0;
    if (std::sscanf(majorMinor.c_str(), "%u:%u", &major, &minor) == 2 && ::makedev(major, minor) == device) return true;
  }
  return false;
}

// Whether process `pid` has a descriptor of `file`. Each descriptor's inode and mount are
// read from /proc/PID/fdinfo, which asks no file system anything, so that a descriptor on
// a hung network or FUSE mount cannot hold the look up; only a descriptor of the same
// inode number is looked at further.
bool holds(LookUp& look, int procDirectory, int pid, const FileIdentity& file) {
  const std::string process = std::to_string(pid);
  FileDescriptor infoDirectory(::openat(procDirectory, (process + "/fdinfo").c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!infoDirectory.valid()) {
    look.note(errno);
    return false;  // gone, or not ours to look at
  }
  DIR* infos = ::fdopendir(infoDirectory.get());
  if (infos == nullptr) {
    look.note(errno);
    return false;
  }
  infoDirectory.release();  // the stream owns it now
  std::set<std::uint64_t> mounts;   // of the descriptors of the file's inode number
  std::vector<std::string> asked;   // the descriptors to ask themselves
  while (const dirent* e = ::readdir(infos)) {
    if (e->d_name[0] == '.') continue;
    const std::string info = procText(look, ::dirfd(infos), e->d_name);
    std::uint64_t inode = 0;
    std::uint64_t mount = 0;
    // A kernel older than 5.14 gives no inode there: the descriptor itself is asked.
    const bool known = fieldOf(info, "ino:", inode) && fieldOf(info, "mnt_id:", mount);
    if (known && inode != file.inode) continue;
    if (known) mounts.insert(mount);
    asked.push_back(process + "/fd/" + e->d_name);
  }
  ::closedir(infos);
  if (!mounts.empty() && onDevice(procText(look, procDirectory, process + "/mountinfo", 1 << 20), mounts, file.device)) {
    return true;
  }
  // The mount's device may not be the file's (a btrfs subvolume): stat says.
  for (const std::string& fd : asked) {
    struct stat status {};
    if (::fstatat(procDirectory, fd.c_str(), &status, 0) != 0) {
      look.note(errno);
    } else if (identityOf(status) == file) {
      return true;
    }
  }
  return false;
}

std::string commandName(LookUp& look, int procDirectory, int pid) {
  const std::string comm = procText(look, procDirectory, std::to_string(pid) + "/comm", 64);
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
  const auto answer = [&] {
    if (cutShort != nullptr) *cutShort = look.cutShort != 0 ? fileErrorOf(look.cutShort, FileStep::OpenForWriting) : FileError{};
    return holders;
  };
  FileDescriptor proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc.valid()) {
    look.note(errno);
    return answer();
  }
  DIR* processes = ::fdopendir(proc.get());
  if (processes == nullptr) {
    look.note(errno);
    return answer();
  }
  proc.release();
  const int self = static_cast<int>(::getpid());
  while (const dirent* e = ::readdir(processes)) {
    const int pid = pidOf(e->d_name);
    if (pid == 0 || pid == self) continue;
    if (holds(look, ::dirfd(processes), pid, file)) {
      holders.push_back({pid, commandName(look, ::dirfd(processes), pid)});
    }
  }
  ::closedir(processes);
  std::sort(holders.begin(), holders.end(), [](const FileHolder& a, const FileHolder& b) { return a.pid < b.pid; });
  return answer();
}

std::string holdersText(const std::vector<FileHolder>& holders) {
  std::string text;
  for (const FileHolder& h : holders) {
    if (!text.empty()) text += ", ";
    text += h.name + " (pid " + std::to_string(h.pid) + ")";
  }
  return text;
}

}  // namespace tarv::os::files
