#pragma once
// One plvkey command line run in the test process, its two streams kept.

#include <sstream>
#include <string>
#include <vector>

#include "plvkey/commands.h"

namespace tarv::plvkey::testing {

struct Outcome {
  int code;
  std::string out;
  std::string err;
};

inline Outcome plvkey(const std::vector<std::string>& args, const OutputTerminal& output = {}) {
  std::ostringstream out, err;
  const int code = runPlvkey(args, out, err, output);
  return {code, out.str(), err.str()};
}

}  // namespace tarv::plvkey::testing
