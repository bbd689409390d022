// DOSBox-X's config files, in $XDG_CONFIG_HOME/dosbox-x (an absolute XDG_CONFIG_HOME, else
// ~/.config/dosbox-x): its own versioned dosbox-x-<version>.conf first (the newest version
// there), then, laid over it, the first of ./dosbox-x.conf, ./dosbox.conf and the config
// folder's dosbox-x.conf and dosbox.conf, as DOSBox-X reads them when started with no -conf.
// The layout: `pc-98 force ibm keyboard layout`, its `auto` taking IBM when the host's layout
// is `us`. The mapper file: `mapperfile_sdl2`, else `mapperfile`, else mapper-dosbox-x.map,
// with ~ for the home, relative to the file that named it, tried with .map after it and in the
// config folder.

#include <algorithm>
#include <string>
#include <vector>

#include "emulators/emulator_files.h"
#include "keymap/config/dosbox_x_conf.h"
#include "keymap/config/dosbox_x_mapper.h"
#include "keymap/emulator_keymaps.h"

namespace tarv::emulators {

namespace {

using keymap::config::DosboxXConf;

std::string configFolder(const FileContext& context) { return context.configHome(true) + "/dosbox-x"; }

bool isVersionedConf(const std::string& name) {
  constexpr std::string_view kStart = "dosbox-x-";
  constexpr std::string_view kEnd = ".conf";
  return name.size() > kStart.size() + kEnd.size() && name.rfind(kStart, 0) == 0 &&
         name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) == 0;
}

// Version names sort as their numbers do: 2026.08.02 after 2025.12.01, 2026.10.1 after 2026.9.1.
bool olderVersion(const std::string& a, const std::string& b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const bool da = a[i] >= '0' && a[i] <= '9', db = b[j] >= '0' && b[j] <= '9';
    if (da && db) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && a[ei] >= '0' && a[ei] <= '9') ++ei;
      while (ej < b.size() && b[ej] >= '0' && b[ej] <= '9') ++ej;
      const std::string na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      const std::string ta = na.substr(std::min(na.find_first_not_of('0'), na.size()));
      const std::string tb = nb.substr(std::min(nb.find_first_not_of('0'), nb.size()));
      if (ta.size() != tb.size()) return ta.size() < tb.size();
      if (ta != tb) return ta < tb;
      i = ei;
      j = ej;
    } else {
      if (a[i] != b[j]) return a[i] < b[j];
      ++i;
      ++j;
    }
  }
  return a.size() - i < b.size() - j;
}

std::optional<std::string> newestVersionedConf(const FileContext& context) {
  std::vector<std::string> versioned;
  for (const std::string& name : context.surroundings.filesIn(configFolder(context))) {
    if (isVersionedConf(name)) versioned.push_back(name);
  }
  if (versioned.empty()) return std::nullopt;
  return configFolder(context) + "/" + *std::max_element(versioned.begin(), versioned.end(), olderVersion);
}

std::vector<std::string> plainConfs(const FileContext& context) {
  return {"dosbox-x.conf", "dosbox.conf", configFolder(context) + "/dosbox-x.conf",
          configFolder(context) + "/dosbox.conf"};
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Where DOSBox-X finds the mapper file it is told of: the first of the names it tries.
std::optional<std::string> mapperPath(const FileContext& context, std::string name, const std::string& relativeTo) {
  if (name.rfind("~/", 0) == 0 && !context.home.empty()) name = context.home + name.substr(1);
  const std::string resolved = name[0] == '/' ? name : relativeTo + "/" + name;
  for (const std::string& candidate : {resolved, resolved + ".map", configFolder(context) + "/" + name,
                                       configFolder(context) + "/" + name + ".map"}) {
    if (context.surroundings.exists(candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> foundDosboxX(const FileContext& context) {
  if (std::optional<std::string> versioned = newestVersionedConf(context)) return versioned;
  for (const std::string& path : {configFolder(context) + "/dosbox-x.conf", configFolder(context) + "/dosbox.conf"}) {
    if (context.surroundings.exists(path)) return path;
  }
  return std::nullopt;
}

LoadedKeymap loadDosboxX(const FileContext& context) {
  LoadedKeymap loaded;
  std::optional<DosboxXConf::Layout> layout;
  std::optional<std::string> mapperName;
  std::string mapperRelativeTo = configFolder(context);
  const auto layer = [&](const std::string& path) {
    const std::optional<std::string> text = readForKeymap(context, path, loaded.problems);
    if (!text) return false;
    keymap::config::ConfigProblems problems;
    const DosboxXConf conf = keymap::config::readDosboxXConf(*text, problems);
    addConfigProblems(context, path, problems, loaded.problems);
    loaded.read.push_back(context.shown(path));
    if (conf.layout) layout = conf.layout;
    const std::optional<std::string>& named = conf.mapperFileSdl2 ? conf.mapperFileSdl2 : conf.mapperFile;
    if (named && !named->empty()) {
      mapperName = *named;
      mapperRelativeTo = folderOf(path);
    }
    return true;
  };
  if (const std::optional<std::string> versioned = newestVersionedConf(context)) layer(*versioned);
  for (const std::string& path : plainConfs(context)) {
    if (layer(path)) break;
  }

  keymap::DosboxXSettings settings;
  const DosboxXConf::Layout chosen = layout.value_or(DosboxXConf::Layout::Auto);
  settings.ibmLayout = chosen == DosboxXConf::Layout::Ibm ||
                       (chosen == DosboxXConf::Layout::Auto && context.layout.name() == "us");
  if (const std::optional<std::string> mapper =
          mapperPath(context, mapperName.value_or("mapper-dosbox-x.map"), mapperRelativeTo)) {
    if (const std::optional<std::string> text = readForKeymap(context, *mapper, loaded.problems)) {
      keymap::config::ConfigProblems problems;
      const keymap::config::DosboxXMapper parsed = keymap::config::readDosboxXMapper(*text, problems);
      addConfigProblems(context, *mapper, problems, loaded.problems);
      loaded.read.push_back(context.shown(*mapper));
      if (parsed.replacesDefaults) {
        std::vector<keymap::DosboxXBinding> bindings;
        for (const keymap::config::MapperEvent& event : parsed.events) {
          keymap::DosboxXBinding binding{event.name, {}};
          for (const keymap::config::MapperBind& bind : event.binds) {
            if (!bind.withModifiers && bind.scancode < keymap::kSdlScancodeCount) {
              binding.scancodes.push_back(static_cast<keymap::SdlScancode>(bind.scancode));
            }
          }
          bindings.push_back(std::move(binding));
        }
        settings.mapper = std::move(bindings);
      }
    }
  }
  loaded.keymap = keymap::makeDosboxXKeymap(settings);
  return loaded;
}

}  // namespace tarv::emulators
