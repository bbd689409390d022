#pragma once
// Whether two names lead to one file, so that an output never lands on the key file (plvkey
// show --svg).

#include <string>

namespace tarv::os::files {

// True when both paths exist and, links followed, are the same file.
bool sameExistingFile(const std::string& a, const std::string& b);

}  // namespace tarv::os::files
