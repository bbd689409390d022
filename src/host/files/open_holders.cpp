#include "host/files/open_holders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "host/files/file_descriptor.h"
#include "host/files/path_walk.h"

namespace tarv::host::files {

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

bool holds(int procDirectory, int pid, const FileIdentity& file) {
  const std::string fdPath = std::to_string(pid) + "/fd";
  FileDescriptor fdDirectory(::openat(procDirectory, fdPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fdDirectory.valid()) return false;  // gone, or not ours to look at
  DIR* fds = ::fdopendir(fdDirectory.get());
  if (fds == nullptr) return false;
  fdDirectory.release();  // the stream owns it now
  bool found = false;
  while (const dirent* e = ::readdir(fds)) {
    struct stat status {};
    // Each entry is a link to what the descriptor holds; stat follows it.
    if (e->d_name[0] == '.' || ::fstatat(::dirfd(fds), e->d_name, &status, 0) != 0) continue;
    if (identityOf(status) == file) {
      found = true;
      break;
    }
  }
  ::closedir(fds);
  return found;
}

std::string commandName(int procDirectory, int pid) {
  const std::string commPath = std::to_string(pid) + "/comm";
  FileDescriptor comm(::openat(procDirectory, commPath.c_str(), O_RDONLY | O_CLOEXEC));
  char buffer[64];
  const ssize_t n = comm.valid() ? ::read(comm.get(), buffer, sizeof buffer) : -1;
  std::string name;
  for (ssize_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(buffer[i]);
    if (c == '\n' && i == n - 1) break;
    name += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
  }
  return name.empty() ? "an unnamed process" : name;
}

}  // namespace

std::vector<FileHolder> processesHolding(const FileIdentity& file) {
  std::vector<FileHolder> holders;
  FileDescriptor proc(::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!proc.valid()) return holders;
  DIR* processes = ::fdopendir(proc.get());
  if (processes == nullptr) return holders;
  const int procDirectory = proc.release();
  const int self = static_cast<int>(::getpid());
  while (const dirent* e = ::readdir(processes)) {
    const int pid = pidOf(e->d_name);
    if (pid == 0 || pid == self) continue;
    if (holds(procDirectory, pid, file)) holders.push_back({pid, commandName(procDirectory, pid)});
  }
  ::closedir(processes);
  std::sort(holders.begin(), holders.end(), [](const FileHolder& a, const FileHolder& b) { return a.pid < b.pid; });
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

}  // namespace tarv::host::files
