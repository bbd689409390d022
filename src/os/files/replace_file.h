#pragma once
// Replacing a file's whole content so that it is never missing, empty or half-written.

#include <string>
#include <string_view>

#include "os/files/file_errors.h"
#include "os/files/file_origin.h"

namespace tarv::os::files {

// Gives the file at `path` the content `bytes`: no error, or the failure.
//
// The new content goes to a fresh file in the same directory (see FreshFile: nameless
// while it is written where the file system allows), which gets the old file's owner and
// group where the system allows, its extended attributes, access control list and
// permission bits (see copyAttributes) before any data; it is written fully and flushed
// to the disk, then renamed over the old file, and the directory is flushed too. Until
// that rename the old file stays as it was; a failed replace leaves no fresh file, and
// fresh files that killed replaces left behind are removed. A failed flush of the directory
// after the rename is returned marked contentInPlace: the file holds the new content.
//
// The path is followed as an ordinary open would follow it, with the rule for links in
// shared directories always applied (see walkPath). A path that goes through links stays
// a link: the file it leads to is replaced, in that file's directory. `loaded` is where
// the path led when the file was read (nothing for a file written without reading it
// first); when the path now goes through a link, that link must have been there then and
// lead to the same file in the same directory, or the replace is refused with 75 and
// nothing is touched. A plain file put in the file's place is replaced like any other.
//
// Refused with 75, the file unchanged: a file that nobody may write (no write bit in its
// mode, the stand-in for the read-only attribute; also for root), a file this process
// may not write, and a name that is not a regular file. A missing file is created with
// mode 0666 less the umask.
//
// The replace is one step: the end signals (os::posix::endSignals: SIGTERM, SIGINT, SIGHUP,
// SIGUSR1, ...) are held back while it runs and take effect after it. A write beyond the
// process's file size limit is a full disk (61), not the end of the process.
FileError replaceFileContents(const std::string& path, std::string_view bytes, const FileOrigin* loaded);

}  // namespace tarv::os::files
