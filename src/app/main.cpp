// The tool's entry: a Linux terminal stands in for the PC-9801 screen and keyboard. With no
// argument the key file is plv_key.dat of the current directory; the command line may name
// a disk image instead (app/tool_arguments.h), and asks for help or the version without
// the terminal being touched.
#include <cstdio>
#include <cstring>
#include <exception>
#include <ostream>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/tool.h"
#include "app/tool_arguments.h"
#include "encoding/terminal_safe_text.h"
#include "host/terminal/terminal_host.h"
#include "machine/machine.h"
#include "os/posix/descriptor_output.h"
#include "os/posix/fd_io.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"

namespace {

// The run, on the terminal; the terminal is the user's again once this returns.
// `notice`: the host's line about the locale, if it has one.
tarv::platform::run::ProgramEnd runOnTerminal(const tarv::app::ToolArguments& arguments, std::string& notice) {
  tarv::machine::Machine machine;
  tarv::host::terminal::TerminalHost host(machine, tarv::keymap::pc98Keymap(), tarv::keymap::usLayout());
  tarv::platform::run::PlatformSession session(machine, host);
  try {
    tarv::app::runTool(arguments);
  } catch (tarv::platform::run::ProgramEnd& end) {
    notice = host.endOfRunNotice();
    return std::move(end);
  }
}

constexpr int kUsageExitCode = 2;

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
  const auto parsed =
      tarv::app::parseToolArguments(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc));
  if (const auto* usage = std::get_if<tarv::app::ToolUsageError>(&parsed)) {
    tarv::os::posix::writeStandardErrorLine("tarv: " + tarv::encoding::escapeForTerminal(usage->message));
    tarv::os::posix::writeStandardErrorLine(tarv::app::kToolHelpPointer);
    return kUsageExitCode;
  }
  const tarv::app::ToolArguments& arguments = std::get<tarv::app::ToolArguments>(parsed);
  using Action = tarv::app::ToolArguments::Action;
  if (arguments.action == Action::kHelp) return printText(tarv::app::toolHelpText());
  if (arguments.action == Action::kVersion) return printText(tarv::app::toolVersionText());
  try {
    std::string notice;
    const tarv::platform::run::ProgramEnd end = runOnTerminal(arguments, notice);
    // After a fatal error report: what failed, in a line a shell user and a log can read.
    if (!end.failure.empty()) tarv::os::posix::writeStandardErrorLine(end.failure);
    if (!notice.empty()) tarv::os::posix::writeStandardErrorLine(notice);
    return end.exitCode;
  } catch (const std::exception& e) {
    // A defect of the tool itself. The host has given the terminal back by now, so the
    // message stands on a usable terminal.
    std::fprintf(stderr, "tarv: internal error: %s\n", e.what());
    return 70;
  }
}
