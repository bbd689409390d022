// plvkey: shows, checks and changes tarv's key file from a shell.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "os/posix/descriptor_output.h"
#include "plvkey/commands/commands.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output/output_terminal.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    // Standard output through a buffer that keeps the system's reason when a write fails.
    tarv::os::posix::DescriptorOutputBuffer standardOutput(1);
    std::ostream out(&standardOutput);
    return tarv::plvkey::commands::runPlvkey(args, out, std::cerr, tarv::plvkey::output::probeStandardOutput(),
                                   [&standardOutput] { return standardOutput.failure(); });
  } catch (const std::exception& e) {
    std::cerr << "plvkey: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "plvkey: an unexpected failure\n";
  }
  return tarv::plvkey::kExitInternal;
}
