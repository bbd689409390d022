#pragma once
// One plvkey command line run in the test process, its two streams kept.

#include <sstream>
#include <string>
#include <vector>

#include "plvkey/commands/commands.h"
#include "support/stand_in_surroundings.h"

namespace tarv::plvkey::testing {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

// By default in a home with no emulator's settings, whatever the machine running the tests has.
inline Outcome plvkey(const std::vector<std::string>& args, const output::OutputTerminal& output = {},
                      const emulators::Surroundings& surroundings = tarv::testing::StandInSurroundings{}) {
  std::ostringstream out, err;
  const int code = commands::runPlvkey(args, out, err, output, {}, surroundings);
  return {code, out.str(), err.str()};
}

}  // namespace tarv::plvkey::testing
