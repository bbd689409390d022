// MAME's config files: a system's cfg, <system>.cfg in MAME's cfg folder, which holds the keys
// the player reassigned in MAME's own menu. The folder is ~/.mame/cfg as Debian's MAME is set
// up (its /etc/mame/mame.ini), or ./cfg, MAME's own default, relative to the folder MAME is
// started in; the system is tarv's setting `mame system`, else the PC-9801 system whose cfg
// was written last. MAME's default.cfg and controller files are not read.

#include <algorithm>
#include <string>
#include <vector>

#include "emulators/emulator_files.h"
#include "keymap/config/mame_cfg.h"
#include "keymap/emulator_keymaps.h"

namespace tarv::emulators {

namespace {

std::vector<std::string> cfgFolders(const FileContext& context) {
  std::vector<std::string> folders;
  if (!context.home.empty()) folders.push_back(context.home + "/.mame/cfg");
  folders.push_back("cfg");
  return folders;
}

// The systems of MAME's PC-9801 family, whose keyboards all have the pc9801 keyboard's ports.
bool isPc98System(const std::string& name) {
  return name.rfind("pc98", 0) == 0 && name.size() <= 16 &&
         std::all_of(name.begin(), name.end(), [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); });
}

struct SystemCfg {
  std::string system;
  std::string path;
};

// The cfg of the system named, else of the PC-9801 system written last.
std::optional<SystemCfg> systemCfg(const FileContext& context) {
  std::optional<SystemCfg> best;
  std::int64_t bestTime = 0;
  for (const std::string& folder : cfgFolders(context)) {
    if (context.mameSystem) {
      const std::string path = folder + "/" + *context.mameSystem + ".cfg";
      if (context.surroundings.exists(path)) return SystemCfg{*context.mameSystem, path};
      continue;
    }
    for (const std::string& name : context.surroundings.filesIn(folder)) {
      constexpr std::string_view kExtension = ".cfg";
      if (name.size() <= kExtension.size() || name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) != 0) {
        continue;
      }
      const std::string system = name.substr(0, name.size() - kExtension.size());
      if (!isPc98System(system)) continue;
      const std::string path = folder + "/" + name;
      const std::int64_t time = context.surroundings.modifiedAt(path).value_or(0);
      if (!best || time > bestTime) {
        best = SystemCfg{system, path};
        bestTime = time;
      }
    }
    if (best) return best;
  }
  return best;
}

}  // namespace

std::optional<std::string> foundMame(const FileContext& context) {
  if (context.home.empty()) return std::nullopt;
  for (const std::string& name : context.surroundings.filesIn(context.home + "/.mame/cfg")) {
    if (name.size() > 4 && isPc98System(name.substr(0, name.size() - 4)) && name.substr(name.size() - 4) == ".cfg") {
      return context.home + "/.mame/cfg/" + name;
    }
  }
  return std::nullopt;
}

LoadedKeymap loadMame(const FileContext& context) {
  LoadedKeymap loaded;
  keymap::MameSettings settings;
  if (const std::optional<SystemCfg> cfg = systemCfg(context)) {
    if (const std::optional<std::string> text = readForKeymap(context, cfg->path, loaded.problems)) {
      keymap::config::ConfigProblems problems;
      const std::string_view systems[] = {cfg->system};
      const keymap::config::MameCfg parsed = keymap::config::readMameCfg(*text, systems, problems);
      settings.keyboardDisabled = parsed.keyboardDisabled;
      for (const keymap::config::MamePort& port : parsed.ports) {
        const std::optional<machine::KeyCode> code = keymap::mamePortKey(port.tag, port.mask);
        // A port is the key's when its tag, type and mask are, and its default value under the
        // mask (0 for every key of the keyboard).
        if (!code || port.type != "KEYBOARD" || (port.defvalue & port.mask) != 0 || !port.standardSequence) continue;
        // An empty sequence changes nothing; NONE, or one of nothing but unknown codes, leaves
        // the key with none.
        if (port.standardSequence->find_first_not_of(" \t\r\n") == std::string::npos) continue;
        const keymap::config::MameSequence sequence =
            keymap::config::parseMameSequence(*port.standardSequence, problems, port.line);
        if (sequence.isDefault) continue;
        settings.sequences.push_back({*code, sequence.alternatives});
      }
      addConfigProblems(context, cfg->path, problems, loaded.problems);
      if (parsed.read) loaded.read.push_back(context.shown(cfg->path));
    }
  }
  loaded.keymap = keymap::makeMameKeymap(settings);
  return loaded;
}

}  // namespace tarv::emulators
