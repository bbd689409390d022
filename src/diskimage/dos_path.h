#pragma once
// A path inside an image, as the user gives it: DOS names separated by "\" or "/", from
// the root whether or not it starts with a separator, any case, e.g. GAME\PLV_KEY.DAT.
// On a disk of several FAT volumes a prefix before ":" says which: the partition's
// number, or its name (2:GAME\PLV_KEY.DAT, "MS-DOS 6.20:GAME\PLV_KEY.DAT").

#include <string>
#include <string_view>
#include <vector>

#include "diskimage/disk_error.h"
#include "diskimage/short_name.h"

namespace tarv::diskimage {

inline constexpr std::size_t kLongestPath = 255;

struct DosPath {
  std::string volume;             // what came before the ":", empty when nothing did
  std::vector<PackedName> names;  // from the root, the last one the file's
};

// Parses `text`: no error, or errors::kBadPathName saying what is wrong (no name at all, an empty
// name between two separators, a separator at the end, a name DOS does not take, a path
// longer than 255 bytes).
DiskError parseDosPath(std::string_view text, DosPath& path);

// The path of the file or directory `name` in the directory at `directory` ("" for the
// root directory), as messages and searches give it: "GAME\PLV_KEY.DAT".
std::string joinedPath(const std::string& directory, const PackedName& name);

}  // namespace tarv::diskimage
