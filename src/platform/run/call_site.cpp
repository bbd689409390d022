#include "platform/run/call_site.h"

#include <string_view>

namespace tarv::platform::run {

FailureLocation failureLocationOf(const CallSite& site) {
  std::string_view file = site.file_name();
  // Only the file's own name: the same source built in another directory gives the same
  // location.
  if (const auto slash = file.find_last_of('/'); slash != std::string_view::npos) {
    file.remove_prefix(slash + 1);
  }
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : file) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  const auto segment = static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF));
  return FailureLocation{segment, static_cast<std::uint16_t>(site.line())};
}

FailureLocation failureLocationOf(errors::Operation operation) {
  return FailureLocation{errors::kOperationSegment, errors::rowOf(operation).offset};
}

}  // namespace tarv::platform::run
