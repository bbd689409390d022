#pragma once
// Where the tool called an operation. A failing operation reports its caller's site as the
// failure location "SSSS:OOOO": the segment is a hash of the source file's name and the
// offset its line, so the location is stable from build to build of the same source.

#include <cstdint>
#include <source_location>

namespace tarv::platform::run {

using CallSite = std::source_location;

struct FailureLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
};

FailureLocation failureLocationOf(const CallSite& site);

}  // namespace tarv::platform::run
