#pragma once
// Where the tool called an operation. A failing operation reports its caller's site as the
// failure location "SSSS:OOOO": the segment is a hash of the source file's name and the
// offset its line, so the location is stable from build to build of the same source: a
// wrong argument in a call of the tool's own names that call. The operations of the tool's
// input and output, the key file's load and save and the printer's write, have a table
// instead, each with an address of its own whatever moves in the source
// (errors/failing_operations.h).

#include <cstdint>
#include <source_location>

#include "errors/failing_operations.h"

namespace tarv::platform::run {

using CallSite = std::source_location;

struct FailureLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

FailureLocation failureLocationOf(const CallSite& site);
FailureLocation failureLocationOf(errors::Operation operation);

}  // namespace tarv::platform::run
