#pragma once
// What the choice of the player's emulator reads from outside: the environment's variables
// and the files, through this seam, so that the tests can give both.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/files/settings_file.h"

namespace tarv::emulators {

class Surroundings {
 public:
  virtual ~Surroundings() = default;
  // Nothing when the variable is not set.
  virtual std::optional<std::string> variable(const char* name) const = 0;
  virtual os::files::SettingsFile read(const std::string& path) const = 0;
  virtual bool exists(const std::string& path) const = 0;
  // The regular files of `directory`, sorted by name.
  virtual std::vector<std::string> filesIn(const std::string& directory) const = 0;
  virtual std::optional<std::int64_t> modifiedAt(const std::string& path) const = 0;
};

// The process's own, through os/.
const Surroundings& systemSurroundings();

}  // namespace tarv::emulators
