#include "plvkey/commands/command_line.h"

#include <array>

#include "options/value_options.h"

namespace tarv::plvkey::commands {

namespace {

struct CommandRule {
  Command command;
  std::string_view name;
  bool takesFile;      // FILE as its one operand, or --file, or --image and --path
  bool takesViews;     // --json, --keyboard, --svg
  bool takesForce;
  bool takesEmulator;
  std::size_t minOperands;  // besides FILE
  std::size_t maxOperands;
};

// In effect no limit on the keys given to set. Being above 0, it also keeps set's operands from
// being taken as FILE.
constexpr std::size_t kMany = 1000;

constexpr std::array<CommandRule, 6> kRules = {{
    {Command::kShow, "show", true, true, false, true, 0, 0},
    {Command::kCheck, "check", true, false, false, true, 0, 0},
    {Command::kSet, "set", true, false, false, true, 3, kMany},
    {Command::kInit, "init", true, false, true, false, 0, 0},
    {Command::kKeys, "keys", false, false, false, true, 0, 0},
    {Command::kHelp, "help", false, false, false, false, 0, 1},
}};

const CommandRule& ruleOf(Command command) {
  for (const CommandRule& rule : kRules) {
    if (rule.command == command) return rule;
  }
  // kNone has no row and would get show's rule, the first; commandName tests for kNone before it
  // calls this.
  return kRules.front();
}

UsageError error(Command command, std::string message) { return UsageError{command, std::move(message)}; }

// Everything after the command's name.
ParsedCommandLine parseCommandArguments(CommandLine line, const std::vector<std::string>& args, std::size_t from) {
  const CommandRule& rule = ruleOf(line.command);
  const std::string name(rule.name);
  // Help wins over everything else, so `plvkey set --help` works without the operands.
  for (std::size_t i = from; i < args.size() && args[i] != "--"; ++i) {
    if (options::isHelp(args[i])) {
      line.help = true;
      return line;
    }
  }
  std::optional<std::string> fileOption;
  std::vector<options::ValueOption> valueOptions;
  if (rule.takesFile) {
    valueOptions.push_back({"--file", "a file name", &fileOption});
    valueOptions.push_back({"--image", "a file name", &line.image});
    valueOptions.push_back({"--path", "a file name", &line.path});
  }
  if (rule.takesViews) valueOptions.push_back({"--svg", "a file name", &line.svg});
  if (rule.takesEmulator) valueOptions.push_back({"--emulator", "a name", &line.emulator});
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || !options::isOption(arg)) {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    const options::OptionRead read = options::readValueOption(valueOptions, args, i);
    if (!read.error.empty()) return error(line.command, read.error);
    if (read.matched) continue;
    if (rule.takesViews && arg == "--keyboard") {
      line.keyboard = true;
    } else if (rule.takesViews && arg == "--json") {
      line.json = true;
    } else if (rule.takesForce && arg == "--force") {
      line.force = true;
    } else {
      return error(line.command, options::unknownOption(arg) + " for " + name);
    }
  }
  if (int(line.json) + int(line.keyboard) + int(line.svg.has_value()) > 1) {
    return error(line.command, "--json, --keyboard and --svg are one at a time");
  }
  // show, check and init also take the file as their one operand.
  if (rule.takesFile && rule.maxOperands == 0 && operands.size() > 1) {
    return error(line.command, "too many arguments for " + name + ": '" + operands[1] + "'");
  }
  if (rule.takesFile && rule.maxOperands == 0 && operands.size() == 1) {
    if (fileOption) return error(line.command, "the file is given twice (as FILE and with --file)");
    if (operands.front().empty()) return error(line.command, "the file name is empty");
    fileOption = operands.front();
    operands.clear();
  }
  if (operands.size() < rule.minOperands) {
    return error(line.command, name + " needs " + std::to_string(rule.minOperands) + " or more arguments");
  }
  if (operands.size() > rule.maxOperands) {
    return error(line.command, "too many arguments for " + name + ": '" + operands[rule.maxOperands] + "'");
  }
  if (line.image && fileOption) {
    return error(line.command, "the key file is given twice (as a file, and as one inside --image)");
  }
  if (const auto refused = options::pathWithoutImage(line.image, line.path)) return error(line.command, *refused);
  if (fileOption) {
    line.file = *fileOption;
    line.fileGiven = true;
  }
  line.operands = std::move(operands);
  return line;
}

}  // namespace

std::string_view commandName(Command command) {
  return command == Command::kNone ? std::string_view{} : ruleOf(command).name;
}

std::optional<Command> findCommand(std::string_view name) {
  for (const CommandRule& rule : kRules) {
    if (rule.name == name) return rule.command;
  }
  return std::nullopt;
}

ParsedCommandLine parseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options::isHelp(arg)) {
      line.help = true;
      return line;
    }
    if (arg == "--version") {
      line.version = true;
      return line;
    }
    if (options::isOption(arg)) return error(Command::kNone, options::unknownOption(arg));
    const std::optional<Command> command = findCommand(arg);
    if (!command) return error(Command::kNone, "unknown command '" + arg + "'");
    line.command = *command;
    return parseCommandArguments(std::move(line), args, i + 1);
  }
  return error(Command::kNone, "no command given");
}

}  // namespace tarv::plvkey::commands
