#include <variant>

#include "emulators/emulator_keys.h"
#include "encoding/terminal_encoding.h"
#include "os/files/file_errors.h"
#include "plvkey/commands/commands.h"
#include "plvkey/commands/help_texts.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/encoded_output.h"
#include "plvkey/output/terminal_text.h"

namespace tarv::plvkey::commands {

int reportUsageError(Command command, std::string_view message, std::ostream& err) {
  err << "plvkey: " << output::escapeForTerminal(message) << "\n" << usageLine(command) << "\n";
  const std::string_view name = commandName(command);
  // With no command the name is empty and its space goes too, which gives "Try 'plvkey --help'."
  // and not two spaces.
  err << "Try 'plvkey " << name << (name.empty() ? "" : " ") << "--help'.\n";
  return kExitUsage;
}

namespace {

int runHelp(const CommandLine& line, std::ostream& out, std::ostream& err) {
  if (line.operands.empty()) {
    out << helpText(Command::kNone);
    return kExitOk;
  }
  // Only the first operand is looked up.
  const std::optional<Command> command = findCommand(line.operands.front());
  if (!command) return reportUsageError(Command::kHelp, "no command '" + line.operands.front() + "'", err);
  out << helpText(*command);
  return kExitOk;
}

bool asksTheEmulator(Command command) {
  return command == Command::kShow || command == Command::kCheck || command == Command::kSet ||
         command == Command::kKeys;
}

int dispatch(const CommandLine& line, std::ostream& out, std::ostream& err, const output::OutputTerminal& output,
             const emulators::Surroundings& surroundings) {
  if (line.version) {
    out << versionText();
    return kExitOk;
  }
  if (line.help) {
    out << helpText(line.command);
    return kExitOk;
  }
  std::optional<EmulatorReach> reach;
  if (asksTheEmulator(line.command)) {
    auto chosen = emulators::emulatorKeys(line.emulator, surroundings);
    if (const auto* unknown = std::get_if<emulators::UnknownEmulator>(&chosen)) {
      return reportUsageError(line.command, emulators::unknownEmulatorMessage(*unknown), err);
    }
    const emulators::EmulatorKeys& keys = std::get<emulators::EmulatorKeys>(chosen);
    for (const std::string& problem : keys.problems) err << "plvkey: " << output::escapeForTerminal(problem) << "\n";
    if (keys.by != emulators::ChosenBy::Default) {
      reach.emplace(keys.emulator, keys.choiceLine(), keys.keymap(), *keys.layout);
    }
  }
  const EmulatorReach* emulator = reach ? &*reach : nullptr;
  switch (line.command) {
    case Command::kShow: return runShow(line, out, err, output, emulator);
    case Command::kCheck: return runCheck(line, out, err, emulator);
    case Command::kSet: return runSet(line, out, err, emulator);
    case Command::kInit: return runInit(line, out, err);
    case Command::kKeys: return runKeys(line, out, err, emulator);
    case Command::kHelp: return runHelp(line, out, err);
    case Command::kNone: break;
  }
  out << helpText(Command::kNone);
  return kExitOk;
}

// A document whose encoding its format fixes: JSON and SVG are UTF-8.
bool writesUtf8Document(const CommandLine& line) {
  // Help and version are ruled out because dispatch prints their text in place of the document,
  // and that text has to be encoded for the terminal.
  return line.command == Command::kShow && !line.help && !line.version &&
         (line.json || (line.svg && *line.svg == "-"));
}

int run(const ParsedCommandLine& parsed, std::ostream& out, std::ostream& err, const output::OutputTerminal& output,
        const emulators::Surroundings& surroundings) {
  if (const auto* usage = std::get_if<UsageError>(&parsed)) {
    return reportUsageError(usage->command, usage->message, err);
  }
  return dispatch(std::get<CommandLine>(parsed), out, err, output, surroundings);
}

}  // namespace

int runPlvkey(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const output::OutputTerminal& output, const OutputFailure& outputFailure,
              const emulators::Surroundings& surroundings) {
  const ParsedCommandLine parsed = parseCommandLine(args);
  const encoding::TerminalCodeset codeset = encoding::terminalCodesetOf(output.codeset);
  int code = kExitOk;
  if (codeset.encoding == encoding::TerminalEncoding::Utf8) {
    code = run(parsed, out, err, output, surroundings);
  } else {
    // Text in the terminal's Japanese encoding; a JSON or SVG document stays UTF-8.
    output::EncodedOutputBuffer encodedOut(out, codeset);
    output::EncodedOutputBuffer encodedErr(err, codeset);
    std::ostream textOut(&encodedOut);
    std::ostream textErr(&encodedErr);
    const auto* line = std::get_if<CommandLine>(&parsed);
    code = run(parsed, line && writesUtf8Document(*line) ? out : textOut, textErr, output, surroundings);
    textOut.flush();
    textErr.flush();
  }
  out.flush();
  if (!out) {
    err << "plvkey: the output could not be written";
    const int reason = outputFailure ? outputFailure() : 0;
    if (reason > 0) err << ": " << os::files::reasonText(reason);
    err << "\n";
    // A command that failed on its own keeps its code, which says more.
    return code == kExitOk ? kExitOutputError : code;
  }
  return code;
}

}  // namespace tarv::plvkey::commands
