// The tool's entry: a Linux terminal stands in for the PC-9801 screen and keyboard. With no
// argument the key file is plv_key.dat of the current directory; the command line may name
// a disk image instead (app/tool_arguments.h), and asks for help or the version without
// the terminal being touched.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/tool.h"
#include "app/tool_arguments.h"
#include "emulators/emulator_keys.h"
#include "encoding/terminal_safe_text.h"
#include "host/terminal/terminal_description.h"
#include "host/terminal/terminal_host.h"
#include "keymap/host_key_names.h"
#include "machine/machine.h"
#include "os/posix/descriptor_output.h"
#include "os/posix/environment.h"
#include "os/posix/terminal_session.h"
#include "os/posix/fd_io.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"

namespace {

// The lines for standard error once the run is over: the host's about the locale, and the
// host keys the keymap played nothing for.
struct RunNotices {
  std::string locale;
  std::vector<std::string> unplayed;  // labels
};

// The run, on the terminal; the terminal is the user's again once this returns.
tarv::platform::run::ProgramEnd runOnTerminal(const tarv::app::ToolArguments& arguments,
                                              const tarv::emulators::EmulatorKeys& keys,
                                              const tarv::host::display::TerminalAbilities& abilities,
                                              RunNotices& notices) {
  tarv::machine::Machine machine;
  tarv::host::terminal::TerminalHost host(machine, keys.keymap(), *keys.layout);
  host.useAbilities(abilities);
  tarv::platform::run::PlatformSession session(machine, host);
  try {
    tarv::app::runTool(arguments);
  } catch (tarv::platform::run::ProgramEnd& end) {
    notices.locale = host.endOfRunNotice();
    for (const tarv::keymap::HostKey& key : host.unplayedKeys()) notices.unplayed.push_back(tarv::keymap::hostKeyLabel(key));
    return std::move(end);
  }
}

void writeLine(const std::string& text) {
  tarv::os::posix::writeStandardErrorLine("tarv: " + tarv::encoding::escapeForTerminal(text));
}

// "F11, Henkan and Pause".
std::string listed(const std::vector<std::string>& items) {
  std::string text;
  for (std::size_t i = 0; i < items.size(); ++i) {
    text += i == 0 ? "" : (i + 1 == items.size() ? " and " : ", ");
    text += items[i];
  }
  return text;
}

constexpr int kUsageExitCode = 2;
constexpr int kStandardOutput = 1;
// The system gave the tool too little memory to run; 70 is for the tool's own faults.
constexpr int kNoMemoryExitCode = 71;
constexpr char kNoMemoryMessage[] = "tarv: not enough memory (a limit such as ulimit -v may be too low)\n";

// Before the terminal is taken, no memory ends the tool at once, with nothing allocated to
// say so and before an exception would need memory of its own.
[[noreturn]] void noMemory() {
  std::fputs(kNoMemoryMessage, stderr);
  std::_Exit(kNoMemoryExitCode);
}

// The help or the version on standard output: 0, or 1 when it could not be written.
int printText(std::string_view text) {
  tarv::os::posix::DescriptorOutputBuffer buffer(1);
  std::ostream out(&buffer);
  out << text;
  out.flush();
  if (out) return 0;
  std::string line = "tarv: the output could not be written";
  if (buffer.failure() != 0) {
    if (const char* reason = ::strerrordesc_np(buffer.failure())) line.append(": ").append(reason);
  }
  tarv::os::posix::writeStandardErrorLine(line);
  return tarv::platform::run::kFailedExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(noMemory);
  const auto parsed =
      tarv::app::parseToolArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (const auto* usage = std::get_if<tarv::app::ToolUsageError>(&parsed)) {
    tarv::os::posix::writeStandardErrorLine("tarv: " + tarv::encoding::escapeForTerminal(usage->message));
    tarv::os::posix::writeStandardErrorLine(tarv::app::kToolHelpPointer);
    return kUsageExitCode;
  }
  const tarv::app::ToolArguments& arguments = std::get<tarv::app::ToolArguments>(parsed);
  using Action = tarv::app::ToolArguments::Action;
  if (arguments.action == Action::kVersion) return printText(tarv::app::toolVersionText());
  try {
    auto chosen = tarv::emulators::emulatorKeys(arguments.emulator, tarv::emulators::systemSurroundings());
    const auto* unknown = std::get_if<tarv::emulators::UnknownEmulator>(&chosen);
    // The help wins over anything else, and says which keys a capture would store.
    if (arguments.action == Action::kHelp) {
      return printText(tarv::app::toolHelpText(
          unknown ? tarv::encoding::escapeForTerminal(tarv::emulators::unknownEmulatorMessage(*unknown))
                  : tarv::encoding::escapeForTerminal(std::get<tarv::emulators::EmulatorKeys>(chosen).choiceLine())));
    }
    if (unknown) {
      writeLine(tarv::emulators::unknownEmulatorMessage(*unknown));
      tarv::os::posix::writeStandardErrorLine(tarv::app::kToolHelpPointer);
      return kUsageExitCode;
    }
    const tarv::emulators::EmulatorKeys& keys = std::get<tarv::emulators::EmulatorKeys>(chosen);
    // Before the terminal is touched: one that cannot place the cursor can show no screen.
    // Output that is no terminal gets lines, whatever TERM says.
    const tarv::host::terminal::TerminalChoice terminal =
        tarv::host::terminal::terminalNamed(tarv::os::posix::environmentVariable("TERM"));
    if (tarv::os::posix::isTerminal(kStandardOutput) && !terminal.refusal.empty()) {
      writeLine(terminal.refusal);
      return kUsageExitCode;
    }
    RunNotices notices;
    // While the tool holds the terminal, no memory unwinds as any failure does, so that the
    // terminal is given back.
    std::set_new_handler(nullptr);
    const tarv::platform::run::ProgramEnd end = runOnTerminal(arguments, keys, terminal.abilities, notices);
    std::set_new_handler(noMemory);
    // After a fatal error report: what failed, in a line a shell user and a log can read.
    if (!end.failure.empty()) tarv::os::posix::writeStandardErrorLine(end.failure);
    if (!notices.locale.empty()) tarv::os::posix::writeStandardErrorLine(notices.locale);
    // Which keys a capture stored, when it was not a PC-9801's by default, and what the
    // emulator's files said that could not be read.
    if (keys.by != tarv::emulators::ChosenBy::Default) writeLine(keys.choiceLine());
    for (const std::string& problem : keys.problems) writeLine(problem);
    if (!notices.unplayed.empty()) {
      writeLine(keys.emulator + " sends no PC-9801 key for " + listed(notices.unplayed) +
                ": pressed, they played nothing and were not stored");
    }
    return end.exitCode;
  } catch (const std::bad_alloc&) {
    // No memory is a limit of the machine's, not a fault of the tool's: said plainly, with
    // no allocation. The host has given the terminal back by now.
    std::fputs(kNoMemoryMessage, stderr);
    return kNoMemoryExitCode;
  } catch (const std::exception& e) {
    // A defect of the tool itself. The host has given the terminal back by now, so the
    // message stands on a usable terminal.
    std::fprintf(stderr, "tarv: internal error: %s\n", e.what());
    return 70;
  }
}
