#pragma once
// tarv's own settings file ($XDG_CONFIG_HOME/tarv/tarv.conf): `name = value` lines, `#`
// beginning a comment line, blanks around names and values ignored, names without ASCII
// case. It names the emulator (`emulator = np2kai`) and MAME's system (`mame system =
// pc9801rs`); a later line wins.

#include <optional>
#include <string>
#include <string_view>

#include "keymap/config/config_problems.h"

namespace tarv::keymap::config {

struct TarvSettings {
  std::optional<std::string> emulator;
  std::optional<std::string> mameSystem;
};

TarvSettings readTarvSettings(std::string_view text, ConfigProblems& problems);

}  // namespace tarv::keymap::config
