#pragma once
// A row of a table of refused key file accesses, and how a failure shows in a test's
// message.

#include <ostream>
#include <string>

#include "host/files/file_errors.h"

namespace tarv::host::files {

inline void PrintTo(const FileError& e, std::ostream* out) {
  *out << "{error " << e.number << ", reason " << e.reason << " \"" << reasonText(e.reason) << "\"}";
}

}  // namespace tarv::host::files

namespace tarv::testing {

struct Refusal {
  std::string path;
  host::files::FileError expected;
  const char* why;
};

}  // namespace tarv::testing
