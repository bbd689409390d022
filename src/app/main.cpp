// The tool's entry: a Linux terminal stands in for the PC-9801 screen and keyboard. The
// tool reads no command-line arguments.
#include <cstdio>
#include <exception>

#include "app/tool.h"
#include "platform/host/terminal/terminal_host.h"
#include "platform/machine/machine.h"
#include "platform/platform_context.h"
#include "platform/program_end.h"

namespace {

int runOnTerminal() {
  tarv::machine::Machine machine;
  tarv::host::TerminalHost host(machine);
  tarv::platform::PlatformSession session(machine, host);
  try {
    tarv::app::runTool();
  } catch (const tarv::platform::ProgramEnd& end) {
    return end.exitCode;
  }
}

}  // namespace

int main() {
  try {
    return runOnTerminal();
  } catch (const std::exception& e) {
    // A defect of the tool itself. The host has given the terminal back by now, so the
    // message stands on a usable terminal.
    std::fprintf(stderr, "tarv: internal error: %s\n", e.what());
    return 70;
  }
}
