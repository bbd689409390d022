#include "emulators/surroundings.h"

#include "os/posix/environment.h"

namespace tarv::emulators {

namespace {

class SystemSurroundings final : public Surroundings {
 public:
  std::optional<std::string> variable(const char* name) const override {
    return os::posix::environmentVariable(name);
  }
  os::files::SettingsFile read(const std::string& path) const override { return os::files::readSettingsFile(path); }
  bool exists(const std::string& path) const override { return os::files::pathExists(path); }
  std::vector<std::string> filesIn(const std::string& directory) const override {
    return os::files::regularFilesIn(directory);
  }
  std::optional<std::int64_t> modifiedAt(const std::string& path) const override {
    return os::files::modifiedAt(path);
  }
};

}  // namespace

const Surroundings& systemSurroundings() {
  static const SystemSurroundings surroundings;
  return surroundings;
}

}  // namespace tarv::emulators
