#pragma once
// Writing a command's output to a name it was given (plvkey show --svg PICTURE): a file is
// replaced safely, while a stream the name leads to (a terminal, a device such as
// /dev/null, a FIFO, or the pipe behind /dev/stdout) is written as a shell's redirection
// writes it.

#include <string>
#include <string_view>

#include "os/files/file_errors.h"

namespace tarv::os::files {

struct OutputWrite {
  FileError error;      // none, or the failure with the system's reason
  bool stream = false;  // the bytes went to a stream, not to a file
};

// Gives `path` the content `bytes`.
//
// A regular file, a new name and anything the replace refuses (a directory) go through
// replaceFileContents, with no earlier read to hold to. Anything else that the path leads
// to, links followed, is opened for writing as it stands (neither created nor truncated,
// and never made the controlling terminal) and gets the bytes in order; what it is, is
// decided on the open descriptor, so a file put in its place meanwhile is still replaced.
OutputWrite writeOutputFile(const std::string& path, std::string_view bytes);

}  // namespace tarv::os::files
