#pragma once
// What `plvkey --help`, `plvkey COMMAND --help` and `plvkey --version` print.

#include <string_view>

#include "plvkey/commands/command_line.h"

namespace tarv::plvkey::commands {

// The help of `command`; plvkey's own for Command::kNone and Command::kHelp.
std::string_view helpText(Command command);

// The one line that usage errors point back to ("Usage: plvkey set PLAYER ACTION KEY...").
std::string_view usageLine(Command command);

std::string_view versionText();

}  // namespace tarv::plvkey::commands
