// plvkey: shows, checks and changes tarv's key file from a shell.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "plvkey/commands.h"
#include "plvkey/exit_codes.h"
#include "plvkey/output_terminal.h"

int main(int argc, char** argv) {
  try {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return tarv::plvkey::runPlvkey(args, std::cout, std::cerr, tarv::plvkey::probeStandardOutput());
  } catch (const std::exception& e) {
    std::cerr << "plvkey: " << e.what() << "\n";
  } catch (...) {
    std::cerr << "plvkey: an unexpected failure\n";
  }
  return tarv::plvkey::kExitInternal;
}
