// NP2kai's config files. Its SDL port keeps its settings in $XDG_CONFIG_HOME/sdlnp21kai/
// np21kai.cfg (the IA32 build, section [NekoProject21kai]) or sdlnp2kai/np2kai.cfg (the i286
// build, [NekoProjectIIkai]), XDG_CONFIG_HOME counting only when it is an absolute path; its
// GTK port in $XDG_CONFIG_HOME/xnp21kai/xnp21kairc ([NekoProjectIIkai_IA32]) or xnp2kai/
// xnp2kairc ([NekoProjectIIkai]). Both read key.txt from the `biospath` the file names, else
// from the SDL port's config folder, or the GTK port's rc file's.

#include <string>
#include <vector>

#include "emulators/emulator_files.h"
#include "keymap/config/np2kai_ini.h"
#include "keymap/config/np2kai_key_txt.h"
#include "keymap/emulator_keymaps.h"

namespace tarv::emulators {

namespace {

struct Build {
  const char* folder;
  const char* file;
  const char* section;
};

constexpr Build kSdlBuilds[] = {{"sdlnp21kai", "np21kai.cfg", "NekoProject21kai"},
                                {"sdlnp2kai", "np2kai.cfg", "NekoProjectIIkai"}};
constexpr Build kGtkBuilds[] = {{"xnp21kai", "xnp21kairc", "NekoProjectIIkai_IA32"},
                                {"xnp2kai", "xnp2kairc", "NekoProjectIIkai"}};

std::string folderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The first build whose file is in the config home.
template <std::size_t N>
const Build* foundBuild(const FileContext& context, const Build (&builds)[N], bool absoluteOnly, std::string& path) {
  for (const Build& build : builds) {
    const std::string candidate = context.configHome(absoluteOnly) + "/" + build.folder + "/" + build.file;
    if (context.surroundings.exists(candidate)) {
      path = candidate;
      return &build;
    }
  }
  return nullptr;
}

struct Np2kaiFiles {
  keymap::config::Np2kaiIni ini;
  keymap::Np2kaiSlotLists slots;
};

// The settings of the build found, then key.txt where they say it is.
Np2kaiFiles readFiles(const FileContext& context, const Build* build, const std::string& path,
                      const std::string& defaultKeyTxtFolder, LoadedKeymap& loaded) {
  Np2kaiFiles files;
  if (build != nullptr) {
    if (const std::optional<std::string> text = readForKeymap(context, path, loaded.problems)) {
      keymap::config::ConfigProblems problems;
      files.ini = keymap::config::readNp2kaiIni(*text, build->section, problems);
      addConfigProblems(context, path, problems, loaded.problems);
      loaded.read.push_back(context.shown(path));
    }
  }
  std::string keyTxt = defaultKeyTxtFolder + "/key.txt";
  if (files.ini.biospath && !files.ini.biospath->empty()) {
    keyTxt = *files.ini.biospath;
    if (keyTxt.back() != '/') keyTxt += '/';
    keyTxt += "key.txt";
  }
  if (const std::optional<std::string> text = readForKeymap(context, keyTxt, loaded.problems)) {
    keymap::config::ConfigProblems problems;
    for (const keymap::config::KeyTxtLine& line : keymap::config::readKeyTxt(*text, problems)) {
      files.slots.set(line.slot, line.codes);
    }
    addConfigProblems(context, keyTxt, problems, loaded.problems);
    loaded.read.push_back(context.shown(keyTxt));
  }
  return files;
}

// The files of the first of `builds` found, key.txt in the first one's folder when none is.
template <std::size_t N>
Np2kaiFiles readBuildFiles(const FileContext& context, const Build (&builds)[N], bool absoluteOnly,
                           LoadedKeymap& loaded) {
  std::string path;
  const Build* build = foundBuild(context, builds, absoluteOnly, path);
  const std::string folder = build ? folderOf(path) : context.configHome(absoluteOnly) + "/" + builds[0].folder;
  return readFiles(context, build, path, folder, loaded);
}

}  // namespace

std::optional<std::string> foundNp2kai(const FileContext& context) {
  std::string path;
  if (foundBuild(context, kSdlBuilds, true, path)) return path;
  return std::nullopt;
}

std::optional<std::string> foundXnp2kai(const FileContext& context) {
  std::string path;
  if (foundBuild(context, kGtkBuilds, false, path)) return path;
  return std::nullopt;
}

LoadedKeymap loadNp2kai(const FileContext& context) {
  LoadedKeymap loaded;
  const Np2kaiFiles files = readBuildFiles(context, kSdlBuilds, true, loaded);
  keymap::Np2kaiSettings settings;
  settings.keyboard101 = files.ini.keyboard101.value_or(false);
  settings.xrollkey = files.ini.xrollkey.value_or(true);
  settings.slots = files.slots;
  loaded.keymap = keymap::makeNp2kaiKeymap(settings);
  return loaded;
}

LoadedKeymap loadXnp2kai(const FileContext& context) {
  LoadedKeymap loaded;
  const Np2kaiFiles files = readBuildFiles(context, kGtkBuilds, false, loaded);
  keymap::Xnp2kaiSettings settings;
  settings.keyboard101 = files.ini.keyboard101.value_or(false);
  settings.xrollkey = files.ini.xrollkey.value_or(true);
  settings.f12Copy = files.ini.f12Copy.value_or(0);
  settings.slots = files.slots;
  loaded.keymap = keymap::makeXnp2kaiKeymap(settings);
  return loaded;
}

}  // namespace tarv::emulators
