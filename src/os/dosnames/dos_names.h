#pragma once
// Names as DOS matches them: without regard to the case of the letters A to Z, so that a
// key file copied out of a disk image as PLV_KEY.DAT is the tool's plv_key.dat.

#include <string>
#include <vector>

namespace tarv::os::dosnames {

// The names in `directory` ("." for the current one) that are `name` but for the case of
// the letters A to Z, `name` itself among them when it is there, sorted. Empty when the
// directory cannot be listed: then the name is only what it is.
std::vector<std::string> namesEqualButForCase(const std::string& directory, const std::string& name);

// Whether something has the name `path` as it is given (a file, a directory, a link to
// nothing). A look that the system refuses for another reason than a missing name counts
// as something there, so that opening it says why.
bool nameTaken(const std::string& path);

}  // namespace tarv::os::dosnames
