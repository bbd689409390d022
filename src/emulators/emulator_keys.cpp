#include "emulators/emulator_keys.h"

#include <algorithm>

#include "emulators/emulator_files.h"
#include "emulators/layout_guess.h"
#include "encoding/ascii_case.h"
#include "keymap/config/tarv_settings.h"
#include "keymap/emulator_keymaps.h"

namespace tarv::emulators {

namespace {

// The keymap a name names, blanks around it and ASCII case aside.
std::optional<std::string> knownName(std::string_view name) {
  while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
  for (const std::string_view known : keymap::keymapNames()) {
    if (encoding::equalIgnoringAsciiCase(name, known)) return std::string(known);
  }
  return std::nullopt;
}

struct Named {
  std::string name;
  ChosenBy by;
  std::string from;
};

}  // namespace

std::string emulatorNamesText() {
  std::string text;
  for (const std::string_view name : keymap::keymapNames()) {
    if (!text.empty()) text += ", ";
    text += name;
  }
  return text;
}

std::string unknownEmulatorMessage(const UnknownEmulator& unknown) {
  return "unknown emulator '" + unknown.name + "' (" + unknown.from + "): the emulators are " + emulatorNamesText();
}

std::string EmulatorKeys::choiceLine() const {
  std::string line = emulator == "pc98" ? std::string("keys as on a PC-9801 keyboard (pc98")
                                        : "keys as " + emulator + " sends them (";
  const std::string_view comma = emulator == "pc98" ? ", " : "";
  switch (by) {
    case ChosenBy::Default: break;
    case ChosenBy::CommandLine: line.append(comma).append("named by --emulator"); break;
    case ChosenBy::Environment: line.append(comma).append("named by TARV_EMULATOR"); break;
    case ChosenBy::SettingsFile: line.append(comma).append("named in ").append(whence); break;
    case ChosenBy::FoundSettings: line.append("the one emulator with settings here: ").append(whence); break;
  }
  line += ")";
  for (std::size_t i = 0; i < settingsRead.size(); ++i) line.append(i == 0 ? "; read " : ", ").append(settingsRead[i]);
  return line;
}

std::variant<EmulatorKeys, UnknownEmulator> emulatorKeys(const std::optional<std::string>& commandLine,
                                                         const Surroundings& surroundings) {
  EmulatorKeys keys;
  const LayoutGuess guess = guessLayout(surroundings);
  keys.layout = guess.layout;
  keys.layoutWhence = guess.whence;
  const std::string home = surroundings.variable("HOME").value_or("");
  FileContext context{surroundings, home, *guess.layout, std::nullopt};

  // tarv's own settings.
  const std::string settingsPath = context.configHome(true) + "/tarv/tarv.conf";
  keymap::config::TarvSettings settings;
  if (const std::optional<std::string> text = readForKeymap(context, settingsPath, keys.problems)) {
    keymap::config::ConfigProblems problems;
    settings = keymap::config::readTarvSettings(*text, problems);
    addConfigProblems(context, settingsPath, problems, keys.problems);
  }
  context.mameSystem = settings.mameSystem;

  std::optional<Named> named;
  if (commandLine) {
    named = Named{*commandLine, ChosenBy::CommandLine, "--emulator"};
  } else if (const std::optional<std::string> variable = surroundings.variable("TARV_EMULATOR");
             variable && !variable->empty()) {
    named = Named{*variable, ChosenBy::Environment, "TARV_EMULATOR"};
  } else if (settings.emulator) {
    named = Named{*settings.emulator, ChosenBy::SettingsFile, context.shown(settingsPath)};
  }
  if (named) {
    const std::optional<std::string> known = knownName(named->name);
    if (!known) return UnknownEmulator{named->name, named->from};
    keys.emulator = *known;
    keys.by = named->by;
    keys.whence = named->from;
  } else {
    // The one emulator whose settings are in the home.
    std::optional<std::pair<std::string, std::string>> found;
    int count = 0;
    for (const EmulatorFiles& files : emulatorFiles()) {
      if (const std::optional<std::string> path = files.found(context)) {
        ++count;
        found = {std::string(files.name), context.shown(*path)};
      }
    }
    if (count == 1) {
      keys.emulator = found->first;
      keys.by = ChosenBy::FoundSettings;
      keys.whence = found->second;
    } else {
      keys.emulator = "pc98";
    }
  }

  if (const EmulatorFiles* files = emulatorFilesNamed(keys.emulator)) {
    LoadedKeymap loaded = files->load(context);
    keys.ownKeymap = std::move(loaded.keymap);
    keys.settingsRead = std::move(loaded.read);
    keys.problems.insert(keys.problems.end(), loaded.problems.begin(), loaded.problems.end());
  }
  return keys;
}

}  // namespace tarv::emulators
