// plvkey: shows, checks and changes tarv's key file from a shell.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "os/posix/descriptor_output.h"
#include "plvkey/commands/commands.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/output_terminal.h"

namespace {

// No memory is a limit of the machine's, not a fault of plvkey's: said plainly, with
// nothing allocated to say it, and before any exception would need memory of its own. The
// key file is never half-written by an end here: a save replaces it whole or not at all.
[[noreturn]] void noMemory() {
  std::fputs(tarv::plvkey::kNoMemoryMessage, stderr);
  std::_Exit(tarv::plvkey::kExitNoMemory);
}

}  // namespace

int main(int argc, char** argv) {
  std::set_new_handler(noMemory);
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Standard output through a buffer that keeps the system's reason when a write fails.
    tarv::os::posix::DescriptorOutputBuffer standardOutput(1);
    std::ostream out(&standardOutput);
    return tarv::plvkey::commands::runPlvkey(args, out, std::cerr, tarv::plvkey::output::probeStandardOutput(),
                                   [&standardOutput] { return standardOutput.failure(); });
  } catch (const std::bad_alloc&) {
    noMemory();
  } catch (const std::exception& e) {
    std::cerr << "plvkey: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "plvkey: an unexpected failure\n";
  }
  return tarv::plvkey::kExitInternal;
}
