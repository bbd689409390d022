#include "emulators/emulator_files.h"

namespace tarv::emulators {

LoadedKeymap loadNp2kai(const FileContext& context);
LoadedKeymap loadXnp2kai(const FileContext& context);
LoadedKeymap loadDosboxX(const FileContext& context);
LoadedKeymap loadMame(const FileContext& context);
std::optional<std::string> foundNp2kai(const FileContext& context);
std::optional<std::string> foundXnp2kai(const FileContext& context);
std::optional<std::string> foundDosboxX(const FileContext& context);
std::optional<std::string> foundMame(const FileContext& context);

std::string FileContext::shown(const std::string& path) const {
  if (!home.empty() && home != "/" && path.rfind(home, 0) == 0 && (path.size() == home.size() || path[home.size()] == '/')) {
    return "~" + path.substr(home.size());
  }
  return path;
}

std::string FileContext::configHome(bool absoluteOnly) const {
  if (const std::optional<std::string> xdg = surroundings.variable("XDG_CONFIG_HOME")) {
    if (!xdg->empty() && (!absoluteOnly || (*xdg)[0] == '/')) return *xdg;
  }
  return home + "/.config";
}

const std::vector<EmulatorFiles>& emulatorFiles() {
  static const std::vector<EmulatorFiles> kFiles = {
      {"np2kai", foundNp2kai, loadNp2kai},
      {"xnp2kai", foundXnp2kai, loadXnp2kai},
      {"dosbox-x", foundDosboxX, loadDosboxX},
      {"mame", foundMame, loadMame},
  };
  return kFiles;
}

const EmulatorFiles* emulatorFilesNamed(std::string_view name) {
  for (const EmulatorFiles& files : emulatorFiles()) {
    if (files.name == name) return &files;
  }
  return nullptr;
}

std::optional<std::string> readForKeymap(const FileContext& context, const std::string& path,
                                         std::vector<std::string>& problems) {
  const os::files::SettingsFile file = context.surroundings.read(path);
  switch (file.state) {
    case os::files::SettingsFile::State::Read: return file.text;
    case os::files::SettingsFile::State::Missing: return std::nullopt;
    case os::files::SettingsFile::State::Refused:
      problems.push_back(context.shown(path) + ": cannot be read (" + file.reason + "): its settings are left out");
      return std::nullopt;
  }
  return std::nullopt;
}

void addConfigProblems(const FileContext& context, const std::string& path,
                       const keymap::config::ConfigProblems& found, std::vector<std::string>& problems) {
  for (const keymap::config::ConfigProblem& p : found) {
    problems.push_back(context.shown(path) + (p.line > 0 ? ":" + std::to_string(p.line) : "") + ": " + p.message);
  }
}

}  // namespace tarv::emulators
