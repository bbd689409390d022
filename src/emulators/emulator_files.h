#pragma once
// Each emulator's config files: where they are, whether they are there (for the choice by
// what is found), and the keymap they make, its default tables with the player's settings laid
// over them. A file that cannot be read, or lines that cannot, are problems to tell; the
// tables then go on without what they would have said.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "emulators/surroundings.h"
#include "keymap/config/config_problems.h"
#include "keymap/host_layout.h"
#include "keymap/keymap.h"

namespace tarv::emulators {

struct FileContext {
  const Surroundings& surroundings;
  std::string home;                    // $HOME, or empty when it is not set
  const keymap::HostLayout& layout;    // the host's, as taken
  std::optional<std::string> mameSystem;  // tarv's settings' `mame system`, when given

  // `path` with the home shown as ~.
  std::string shown(const std::string& path) const;
  // $XDG_CONFIG_HOME, or ~/.config; with `absoluteOnly`, an XDG_CONFIG_HOME that is not an
  // absolute path counts as not set, as most programs read it.
  std::string configHome(bool absoluteOnly = true) const;
};

struct LoadedKeymap {
  std::unique_ptr<keymap::Keymap> keymap;
  std::vector<std::string> read;      // the files laid over the tables, shown
  std::vector<std::string> problems;  // "FILE:LINE: what"
};

struct EmulatorFiles {
  std::string_view name;
  // The emulator's main config file in the home, when there is one.
  std::optional<std::string> (*found)(const FileContext& context);
  LoadedKeymap (*load)(const FileContext& context);
};

// np2kai, xnp2kai, dosbox-x and mame, in that order.
const std::vector<EmulatorFiles>& emulatorFiles();
const EmulatorFiles* emulatorFilesNamed(std::string_view name);

// Reads `path` for a loader: its text, or nothing when it is not there; a file that is there
// but cannot be read is a problem.
std::optional<std::string> readForKeymap(const FileContext& context, const std::string& path,
                                         std::vector<std::string>& problems);
// The problems a reader found in `path`, each as "FILE:LINE: what" (no line where it has none).
void addConfigProblems(const FileContext& context, const std::string& path,
                       const keymap::config::ConfigProblems& found, std::vector<std::string>& problems);

}  // namespace tarv::emulators
