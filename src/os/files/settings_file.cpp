#include "os/files/settings_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "os/files/input_file.h"

namespace tarv::os::files {

SettingsFile readSettingsFile(const std::string& path, std::size_t limit) {
  SettingsFile file;
  InputFile input;
  if (const FileError refused = input.open(path)) {
    // A file not there, or not to be seen at all (in a folder this user may not search), is
    // no file to read; one that is there and refuses is.
    struct stat status {};
    if (refused.reason == ENOENT || refused.reason == ENOTDIR || ::stat(path.c_str(), &status) != 0) return file;
    file.state = SettingsFile::State::Refused;
    file.reason = std::string(reasonText(refused.reason));
    return file;
  }
  std::array<std::uint8_t, 8192> buffer;
  while (true) {
    const InputFile::ReadResult read = input.read(buffer);
    if (read.error) {
      file.state = SettingsFile::State::Refused;
      file.reason = std::string(reasonText(read.error.reason));
      file.text.clear();
      return file;
    }
    if (read.count == 0) break;
    if (file.text.size() + read.count > limit) {
      file.state = SettingsFile::State::Refused;
      file.reason = "larger than " + std::to_string(limit / 1024) + " KiB";
      file.text.clear();
      return file;
    }
    file.text.append(reinterpret_cast<const char*>(buffer.data()), read.count);
  }
  file.state = SettingsFile::State::Read;
  return file;
}

bool pathExists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

std::vector<std::string> regularFilesIn(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(directory.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat status {};
    if (::stat((directory + "/" + name).c_str(), &status) == 0 && S_ISREG(status.st_mode)) names.push_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<std::int64_t> modifiedAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
}

}  // namespace tarv::os::files
