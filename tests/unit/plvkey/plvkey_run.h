#pragma once
// One plvkey command line run in the test process, its two streams kept.

#include <sstream>
#include <string>
#include <vector>

#include "plvkey/commands/commands.h"

namespace tarv::plvkey::testing {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

inline Outcome plvkey(const std::vector<std::string>& args, const output::OutputTerminal& output = {}) {
  std::ostringstream out, err;
  const int code = commands::runPlvkey(args, out, err, output);
  return {code, out.str(), err.str()};
}

}  // namespace tarv::plvkey::testing
