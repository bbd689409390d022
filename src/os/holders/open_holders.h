#pragma once
// Which other processes have a file open, an emulator with the disk image in its drive
// among them: found by a look at each descriptor's link in /proc/PID/fd, asking no file
// system for what it does not hold (so that a hung mount cannot hold the look up), and at
// the device and inode of each of its mappings in /proc/PID/maps; named by /proc/PID/comm.
// Cheaper still, the image file's ImageFile::openedOnlyHere (os/files) tells at once whether
// there is anyone to look for.

#include <string>
#include <vector>

#include "os/files/file_errors.h"
#include "os/files/file_origin.h"

namespace tarv::os::holders {

struct FileHolder {
  int pid = 0;
  // The process's name as the kernel keeps it (at most 15 bytes), every byte that is no
  // printable ASCII shown as "?".
  std::string name;
  friend bool operator==(const FileHolder&, const FileHolder&) = default;
};

// The processes other than this one that have the file `file` open, each once, by pid.
// A process whose descriptors this one may not look at (another user's, for a user
// without root) is not seen. A look that a limit on open files or on memory cut short
// sees nothing of the processes it could not look at: `cutShort`, when given, is then set
// to that refusal (67, 7), else to no error.
std::vector<FileHolder> processesHolding(const files::FileIdentity& file, files::FileError* cutShort = nullptr);

// "np21kai (pid 4242)", joined by ", ".
std::string holdersText(const std::vector<FileHolder>& holders);

}  // namespace tarv::os::holders
