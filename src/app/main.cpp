// The tool's entry: a Linux terminal stands in for the PC-9801 screen and keyboard. The
// tool reads no command-line arguments.
#include <cstdio>
#include <exception>
#include <string>
#include <utility>

#include "app/tool.h"
#include "encoding/text_encoding.h"
#include "host/posix/standard_error.h"
#include "host/terminal/terminal_host.h"
#include "machine/machine.h"
#include "platform/run/platform_context.h"
#include "platform/run/program_end.h"

namespace {

// The run, on the terminal; the terminal is the user's again once this returns.
// `notice`: the host's line about the locale, if it has one.
tarv::platform::ProgramEnd runOnTerminal(std::string& notice) {
  tarv::machine::Machine machine;
  tarv::host::TerminalHost host(machine);
  tarv::platform::PlatformSession session(machine, host);
  try {
    tarv::app::runTool();
  } catch (tarv::platform::ProgramEnd& end) {
    notice = host.endOfRunNotice();
    return std::move(end);
  }
}

}  // namespace

int main() {
  // The text converters first, while descriptors are to spare: every screen and the fatal
  // report itself need them, and once set up they need no descriptor, however low the
  // limit on open files. Without them the terminal is not touched at all.
  if (const std::string reason = tarv::encoding::prepareTextEncoding(); !reason.empty()) {
    tarv::host::writeStandardErrorLine("tarv: " + reason);
    return tarv::platform::kFailedExitCode;
  }
  try {
    std::string notice;
    const tarv::platform::ProgramEnd end = runOnTerminal(notice);
    // After a fatal error report: what failed, in a line a shell user and a log can read.
    if (!end.failure.empty()) tarv::host::writeStandardErrorLine(end.failure);
    if (!notice.empty()) tarv::host::writeStandardErrorLine(notice);
    return end.exitCode;
  } catch (const std::exception& e) {
    // A defect of the tool itself. The host has given the terminal back by now, so the
    // message stands on a usable terminal.
    std::fprintf(stderr, "tarv: internal error: %s\n", e.what());
    return 70;
  }
}
