#pragma once
// tarv's command line. With no argument tarv keeps its key file in the current directory,
// as it always has; with --image it is the same tool on another drive: the key file inside
// an emulator's disk image.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarv::app {

struct ToolArguments {
  enum class Action { kRun, kHelp, kVersion };
  Action action = Action::kRun;
  std::optional<std::string> image;  // --image IMAGE: the disk image file
  std::optional<std::string> path;   // --path PATH: the key file's DOS path in it
  std::optional<std::string> emulator;  // --emulator NAME: the keymap of the player's emulator
};

struct ToolUsageError {
  std::string message;  // one line, without "tarv: "; may hold outside text unescaped
};

// `args` are the arguments after the program name. -h or --help, and --version, win over
// anything else, as in plvkey.
std::variant<ToolArguments, ToolUsageError> parseToolArguments(const std::vector<std::string>& args);

// `keys`: the line that says which keys a capture stores, as tarv would run now.
std::string toolHelpText(std::string_view keys);
std::string_view toolVersionText();
// What follows a usage error's line: the pointer to the help.
inline constexpr std::string_view kToolHelpPointer = "Try 'tarv --help'.";

}  // namespace tarv::app
