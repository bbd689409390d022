#pragma once
// Replacing a file's whole content so that it is never missing, empty or half-written.

#include <string>
#include <string_view>

namespace tarv::host::files {

// Gives the file at `path` the content `bytes`: 0, or the error number of the failure.
//
// The new content goes to a fresh file in the same directory (created exclusively under
// an unpredictable name), is written fully and flushed to the disk, then renamed over the
// old file, and the directory is flushed too. Until that rename the old file stays as it
// was; a failed replace removes its fresh file. The file keeps its permission bits, and
// its owner and group where the system allows. A path that is a symbolic link stays a
// link: the file it points to is replaced, in that file's directory.
//
// Refused with 75, the file unchanged: a file that nobody may write (no write bit in its
// mode, the stand-in for the read-only attribute; also for root), a file this process
// may not write, and a name that is not a regular file. A missing file is created with
// mode 0666 less the umask.
//
// The replace is one step: SIGINT, SIGTERM, SIGHUP and SIGQUIT are held back while it
// runs and take effect after it. A write beyond the process's file size limit is a full
// disk (61), not the end of the process.
int replaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace tarv::host::files
