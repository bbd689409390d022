#pragma once
// Taking a file name that nobody holds yet, so that a new file never replaces a user's
// file, not even one that appears meanwhile (plvkey init).

#include <string>

#include "os/files/file_errors.h"
#include "os/files/file_origin.h"

namespace tarv::os::files {

enum class NewFileResult { kCreated, kExists, kFailed };

struct NewFile {
  NewFileResult result;
  FileError error = {};  // for kFailed: tarv's error number for the refusal, and why
  FileOrigin origin;  // for kCreated: where the path led, for the write that fills it
};

// Creates `path` as an empty file (mode 0666 less the umask) only if no file, directory or
// link of that name exists.
NewFile createNewFile(const std::string& path);

// Removes the empty file createNewFile made, when filling it failed.
void removeNewFile(const std::string& path);

}  // namespace tarv::os::files
