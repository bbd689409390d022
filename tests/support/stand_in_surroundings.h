#pragma once
// Surroundings for the choice of the player's emulator that a test sets up: variables, and
// files by their paths (a file's folders are there with it), some of them refusing to be
// read.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "emulators/surroundings.h"

namespace tarv::testing {

class StandInSurroundings final : public emulators::Surroundings {
 public:
  std::map<std::string, std::string> variables{{"HOME", "/home/player"}};
  std::map<std::string, std::string> files;     // path: text
  std::set<std::string> refused;                // paths there that cannot be read
  std::map<std::string, std::int64_t> written;  // path: when it was last modified

  std::optional<std::string> variable(const char* name) const override {
    const auto it = variables.find(name);
    return it == variables.end() ? std::nullopt : std::optional(it->second);
  }
  os::files::SettingsFile read(const std::string& path) const override {
    os::files::SettingsFile file;
    if (refused.count(path)) {
      file.state = os::files::SettingsFile::State::Refused;
      file.reason = "Permission denied";
    } else if (const auto it = files.find(path); it != files.end()) {
      file.state = os::files::SettingsFile::State::Read;
      file.text = it->second;
    }
    return file;
  }
  bool exists(const std::string& path) const override {
    if (files.count(path) || refused.count(path)) return true;
    for (const auto& [p, text] : files) {
      if (p.rfind(path + "/", 0) == 0) return true;  // a folder of a file
    }
    return false;
  }
  std::vector<std::string> filesIn(const std::string& directory) const override {
    std::vector<std::string> names;
    for (const auto& [path, text] : files) {
      if (path.rfind(directory + "/", 0) == 0 && path.find('/', directory.size() + 1) == std::string::npos) {
        names.push_back(path.substr(directory.size() + 1));
      }
    }
    return names;
  }
  std::optional<std::int64_t> modifiedAt(const std::string& path) const override {
    if (!exists(path)) return std::nullopt;
    const auto it = written.find(path);
    return it == written.end() ? 0 : it->second;
  }
};

}  // namespace tarv::testing
