#pragma once
// Which emulator the player runs the game in, and its keymap with the player's own mapping
// read from that emulator's config files; and the host layout taken for the keyboard where a
// held-key source sees none. The emulator is the one named by `--emulator`, else by
// TARV_EMULATOR, else by the line `emulator = NAME` of tarv's own settings
// ($XDG_CONFIG_HOME/tarv/tarv.conf), else, when the config files of exactly one of these
// emulators are in the user's home, that one; else pc98. docs/emulators.md says where each
// emulator's files are looked for.

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "emulators/surroundings.h"
#include "keymap/host_layout.h"
#include "keymap/keymap.h"

namespace tarv::emulators {

enum class ChosenBy { Default, CommandLine, Environment, SettingsFile, FoundSettings };

struct EmulatorKeys {
  std::string emulator;  // the keymap's name: "pc98", "np2kai", ...
  ChosenBy by = ChosenBy::Default;
  std::string whence;  // what named it ("--emulator"), or the file found, shown with ~ for the home
  std::unique_ptr<keymap::Keymap> ownKeymap;  // none for pc98
  const keymap::HostLayout* layout = &keymap::usLayout();
  std::string layoutWhence;  // where the layout was read, or empty for the default
  // The emulator's files whose settings were laid over its tables, shown with ~.
  std::vector<std::string> settingsRead;
  // What in those files could not be read or is ignored, a line each: "FILE:LINE: what".
  std::vector<std::string> problems;

  const keymap::Keymap& keymap() const { return ownKeymap ? *ownKeymap : keymap::pc98Keymap(); }
  // "keys as np2kai sends them (the one emulator with settings here: ~/.config/sdlnp21kai/
  // np21kai.cfg); read: ~/.config/sdlnp21kai/np21kai.cfg", "keys as on a PC-9801 keyboard (pc98)".
  std::string choiceLine() const;
};

struct UnknownEmulator {
  std::string name;  // as given, not yet made safe to show
  std::string from;  // "--emulator", "TARV_EMULATOR", or the settings file shown with ~
};

// `commandLine`: --emulator's value, when given.
std::variant<EmulatorKeys, UnknownEmulator> emulatorKeys(const std::optional<std::string>& commandLine,
                                                         const Surroundings& surroundings);

// "unknown emulator 'x' (--emulator): the emulators are pc98, np2kai, xnp2kai, dosbox-x, mame".
std::string unknownEmulatorMessage(const UnknownEmulator& unknown);
// "pc98, np2kai, xnp2kai, dosbox-x, mame".
std::string emulatorNamesText();

}  // namespace tarv::emulators
