#pragma once
// The plvkey command line: a command, its operands and its options.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarv::plvkey::commands {

enum class Command { kNone, kShow, kCheck, kSet, kInit, kKeys, kHelp };

struct CommandLine {
  Command command = Command::kNone;
  std::vector<std::string> operands;  // without the FILE operand, which goes to `file`
  std::string file = "plv_key.dat";
  bool fileGiven = false;  // FILE or --file: the name as given, unless nothing has it
  // --image IMAGE: the key file inside that disk image instead, at --path PATH in it, or
  // the image's one PLV_KEY.DAT.
  std::optional<std::string> image;
  std::optional<std::string> path;
  bool json = false;     // show --json
  bool keyboard = false;  // show --keyboard
  std::optional<std::string> svg;  // show --svg FILE: where the SVG picture goes ("-": standard output)
  bool force = false;    // init --force
  // --emulator NAME: the player's emulator, whose keymap show, check, set and keys ask.
  std::optional<std::string> emulator;
  bool help = false;     // -h / --help: print the command's help and do nothing else
  bool version = false;  // --version
};

struct UsageError {
  Command command;      // whose usage to point to; kNone for plvkey's own
  std::string message;  // without the "plvkey: " prefix; may hold outside text unescaped
};

using ParsedCommandLine = std::variant<CommandLine, UsageError>;

// `args` are the arguments after the program name.
ParsedCommandLine parseCommandLine(const std::vector<std::string>& args);

// "show", "check", ...; "" for kNone.
std::string_view commandName(Command command);
std::optional<Command> findCommand(std::string_view name);

}  // namespace tarv::plvkey::commands
