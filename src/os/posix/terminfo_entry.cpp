#include "os/posix/terminfo_entry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

#include "os/posix/environment.h"

namespace tarv::os::posix {

namespace {

// ncurses' own bound on a compiled entry (its extended format).
constexpr std::size_t kLargestEntry = 32768;
constexpr const char* kSystemFolders[] = {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

std::vector<std::string> folders() {
  std::vector<std::string> list;
  if (const std::optional<std::string> own = environmentVariable("TERMINFO"); own && !own->empty()) {
    list.push_back(*own);
  }
  if (const std::optional<std::string> home = environmentVariable("HOME"); home && !home->empty()) {
    list.push_back(*home + "/.terminfo");
  }
  const std::optional<std::string> dirs = environmentVariable("TERMINFO_DIRS");
  bool systemListed = false;
  if (dirs) {
    std::size_t start = 0;
    for (;;) {
      const std::size_t colon = dirs->find(':', start);
      const std::string folder = dirs->substr(start, colon == std::string::npos ? std::string::npos : colon - start);
      if (folder.empty()) {
        if (!systemListed) list.insert(list.end(), std::begin(kSystemFolders), std::end(kSystemFolders));
        systemListed = true;
      } else {
        list.push_back(folder);
      }
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  if (!systemListed) list.insert(list.end(), std::begin(kSystemFolders), std::end(kSystemFolders));
  return list;
}

std::optional<std::string> readFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat status {};
  std::optional<std::string> bytes;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && static_cast<std::size_t>(status.st_size) <= kLargestEntry) {
    std::string read(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t done = 0;
    while (done < read.size()) {
      const ssize_t n = ::read(fd, read.data() + done, read.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    read.resize(done);
    bytes = std::move(read);
  }
  ::close(fd);
  return bytes;
}

}  // namespace

std::optional<std::string> readTerminfoEntry(std::string_view name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos) return std::nullopt;
  char hex[3];
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(name.front()));
  for (const std::string& folder : folders()) {
    for (const std::string& subfolder : {std::string(1, name.front()), std::string(hex)}) {
      if (std::optional<std::string> bytes = readFile(folder + "/" + subfolder + "/" + std::string(name))) return bytes;
    }
  }
  return std::nullopt;
}

}  // namespace tarv::os::posix
