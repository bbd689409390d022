#include "plvkey/commands/command_line.h"

#include <array>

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
  return kRules.front();
}

bool isOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }
bool isHelp(const std::string& arg) { return arg == "-h" || arg == "--help"; }

UsageError error(Command command, std::string message) { return UsageError{command, std::move(message)}; }

// "--name VALUE" or "--name=VALUE" at args[i]; moves i past the value. Nothing when args[i]
// is another option; an error when the value is missing or empty.
std::optional<std::variant<std::string, UsageError>> optionValue(Command command, std::string_view name,
                                                                const std::vector<std::string>& args,
                                                                std::size_t& i, std::string_view what = "a file name") {
  const std::string& arg = args[i];
  const std::string joined = std::string(name) + "=";
  std::string value;
  if (arg == name) {
    if (i + 1 == args.size()) return error(command, std::string(name) + " needs " + std::string(what));
    value = args[++i];
  } else if (arg.rfind(joined, 0) == 0) {
    value = arg.substr(joined.size());
  } else {
    return std::nullopt;
  }
  if (value.empty()) return error(command, std::string(name) + " needs " + std::string(what) + ", not an empty one");
  return value;
}

// Everything after the command's name.
ParsedCommandLine parseCommandArguments(CommandLine line, const std::vector<std::string>& args, std::size_t from) {
  const CommandRule& rule = ruleOf(line.command);
  const std::string name(rule.name);
  // Help wins over everything else, so `plvkey set --help` works without the operands.
  for (std::size_t i = from; i < args.size() && args[i] != "--"; ++i) {
    if (isHelp(args[i])) {
      line.help = true;
      return line;
    }
  }
  std::optional<std::string> fileOption;
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (std::size_t i = from; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (optionsEnded || !isOption(arg)) {
      operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
    } else if (const auto file = rule.takesFile ? optionValue(line.command, "--file", args, i) : std::nullopt) {
      if (const auto* refused = std::get_if<UsageError>(&*file)) return *refused;
      if (fileOption) return error(line.command, "--file is given twice");
      fileOption = std::get<std::string>(*file);
    } else if (const auto image = rule.takesFile ? optionValue(line.command, "--image", args, i) : std::nullopt) {
      if (const auto* refused = std::get_if<UsageError>(&*image)) return *refused;
      if (line.image) return error(line.command, "--image is given twice");
      line.image = std::get<std::string>(*image);
    } else if (const auto path = rule.takesFile ? optionValue(line.command, "--path", args, i) : std::nullopt) {
      if (const auto* refused = std::get_if<UsageError>(&*path)) return *refused;
      if (line.path) return error(line.command, "--path is given twice");
      line.path = std::get<std::string>(*path);
    } else if (const auto svg = rule.takesViews ? optionValue(line.command, "--svg", args, i) : std::nullopt) {
      if (const auto* refused = std::get_if<UsageError>(&*svg)) return *refused;
      if (line.svg) return error(line.command, "--svg is given twice");
      line.svg = std::get<std::string>(*svg);
    } else if (const auto emulator = rule.takesEmulator ? optionValue(line.command, "--emulator", args, i, "a name")
                                                        : std::nullopt) {
      if (const auto* refused = std::get_if<UsageError>(&*emulator)) return *refused;
      if (line.emulator) return error(line.command, "--emulator is given twice");
      line.emulator = std::get<std::string>(*emulator);
    } else if (rule.takesViews && arg == "--keyboard") {
      line.keyboard = true;
    } else if (rule.takesViews && arg == "--json") {
      line.json = true;
    } else if (rule.takesForce && arg == "--force") {
      line.force = true;
    } else {
      return error(line.command, "unknown option '" + arg + "' for " + name);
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
  if (line.path && !line.image) return error(line.command, "--path needs --image: it is a path inside a disk image");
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
    if (isHelp(arg)) {
      line.help = true;
      return line;
    }
    if (arg == "--version") {
      line.version = true;
      return line;
    }
    if (isOption(arg)) return error(Command::kNone, "unknown option '" + arg + "'");
    const std::optional<Command> command = findCommand(arg);
    if (!command) return error(Command::kNone, "unknown command '" + arg + "'");
    line.command = *command;
    return parseCommandArguments(std::move(line), args, i + 1);
  }
  return error(Command::kNone, "no command given");
}

}  // namespace tarv::plvkey::commands
