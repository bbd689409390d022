#pragma once
// A row of a table of refused key file accesses, and how a failure shows in a test's
// message.

#include <ostream>
#include <string>

#include "keystore/store_error.h"
#include "os/files/file_errors.h"

namespace tarv::keystore {

inline void PrintTo(const StoreError& e, std::ostream* out) {
  *out << "{error " << e.number << ", reason " << e.reason << " \"" << os::files::reasonText(e.reason) << "\"";
  if (!e.detail.empty()) *out << ", \"" << e.detail << "\"";
  *out << "}";
}

}  // namespace tarv::keystore

namespace tarv::testing {

struct Refusal {
  std::string path;
  keystore::StoreError expected;
  const char* why;
};

}  // namespace tarv::testing
