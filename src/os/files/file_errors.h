#pragma once
// The tool's error numbers for what the system refuses when the key file is read or
// replaced. This table is the only place where a system error code becomes an error number.

#include <string>
#include <string_view>

#include "errors/failing_operations.h"

namespace tarv::os::files {

// The operation that failed names the failure in the fatal error report (its address) and
// in messages (errors/failing_operations.h); a refusal that the table has no row for gives
// 53 ("file not found") when the operation is an open for reading, 75 ("bad path name",
// access refused) for any other.
using errors::Operation;

// The reasons of a refusal that is the tool's own rule rather than the system's answer: the
// name is a device's, a FIFO's or a socket's, which the tool never opens; the path goes
// through another user's link in a sticky directory anyone may write, which the tool never
// follows (the kernel's rule for such links, fs.protected_symlinks, kept always).
inline constexpr int kNotARegularFile = -1;
inline constexpr int kForeignSharedLink = -2;

// A failed file access: the tool's error number, why, and in which operation.
struct FileError {
  int number = 0;  // 0: the access succeeded
  // The errno value the system refused with, kNotARegularFile, or 0 when the failure is
  // the file's content (too short, a number out of range) and the number says it all.
  int reason = 0;
  // Where the access failed, which the failure's report locates; two failures with the same
  // number and reason are the same failure wherever they happened.
  Operation operation = Operation::kNone;
  // The new content had taken the old one's place before this failed (the directory's
  // flush after the rename): the file holds the new content.
  bool contentInPlace = false;

  explicit operator bool() const { return number != 0; }
  friend bool operator==(const FileError& a, const FileError& b) {
    return a.number == b.number && a.reason == b.reason;
  }
};

// The error number for errno value `systemError` in `operation`. ENOENT gives 53; where a
// directory of the path is missing, the caller reports directoryMissing instead.
int errorNumberOf(int systemError, Operation operation);

// The same, with `systemError` kept as the reason.
FileError fileErrorOf(int systemError, Operation operation);

// A directory that should hold the file is missing, or went away while it was used: 76
// ("path not found"), with the system's reason (ENOENT, ENOTDIR).
FileError directoryMissing(int systemError, Operation operation);

// An open of `path` in `operation` refused with `systemError`: a missing file in a missing
// directory is 76, not 53 (see pathDirectoryMissing); anything else as the table says.
FileError openRefusal(int systemError, Operation operation, const std::string& path);

// An open in `operation` relative to a directory the caller holds (openat: a name on the
// path, or a fresh file in the file's directory) refused with `systemError`. ENOENT there
// means that directory, or one on the way, is missing or went away: 76. Anything else as
// the table says.
FileError openAtRefusal(int systemError, Operation operation);

// The refusal in `operation` of a name that is not a regular file: 75, the reason EISDIR
// for a directory.
FileError notARegularFile(bool isDirectory, Operation operation);

// The reason in plain English, as the system words it ("Permission denied", "No space left
// on device"); empty when there is none.
std::string_view reasonText(int reason);

}  // namespace tarv::os::files
