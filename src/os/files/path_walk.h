#pragma once
// Following a path one name at a time, as an ordinary open does, but in this process, so
// that the caller ends up holding the very directory and file the path led to and knows
// which symbolic links it went through.
//
// A link is followed only where the kernel's rule for links in shared directories allows
// it, whether or not the machine has that rule switched on (fs.protected_symlinks): a link
// in a sticky directory that anyone may write is followed only when it belongs to this
// process's user or to the directory's owner. Otherwise another user of such a directory
// could make this process write wherever it may write.

#include <sys/stat.h>

#include <string>

#include "os/files/file_descriptor.h"
#include "os/files/file_errors.h"
#include "os/files/file_origin.h"

namespace tarv::os::files {

struct WalkedPath {
  FileDescriptor directory;  // O_PATH: the directory that holds the last name
  std::string name;          // the last name, never empty, "." or ".."
  FileDescriptor file;       // O_PATH: what the last name is; not valid when it is missing
  struct stat fileStatus {};  // what `file` is, when valid
  struct stat directoryStatus {};
  bool throughLink = false;  // a symbolic link was followed on the way
};

// Walks `path` for opening the file at its end in `operation` (an open for reading, or
// the look-up of a save): no error, or the refusal, in that operation. A missing directory
// on the way is 76 ("path not found"), and so is a last name that is missing from a
// directory that has itself been removed; a missing last name is not an error (a file to
// be created, or no file to read). A link the rule forbids, a link to itself, a name that
// ends in "/", ".", ".." or nothing, and a name that is too long are 75.
FileError walkPath(const std::string& path, WalkedPath& walked, Operation operation);

// The file `walked` found, opened for reading by the name the walk found in the directory it
// found it in, no link followed, non-blocking in case it is a FIFO after all; its status in
// `opened`. -1 with errno ESTALE when the name leads to another file now, or with the
// open's errno. Its /proc name would open the very file, but the kernel's look-up of /proc
// costs more than the rest of a key file's read.
int openWalkedForReading(const WalkedPath& walked, struct stat& opened);

FileIdentity identityOf(const struct stat& status);

// Where `path` leads, for a file that was opened through it as `openedFd`.
FileOrigin originOf(const std::string& path, int openedFd);

// True when both paths exist and, links followed, are the same file: so that an output
// never lands on the key file (plvkey show --svg).
bool sameExistingFile(const std::string& a, const std::string& b);

}  // namespace tarv::os::files
