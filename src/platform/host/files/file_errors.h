#pragma once
// The tool's error numbers for what the system refuses when the key file is read or
// replaced. This table is the only place where a system error code becomes an error number.

namespace tarv::host::files {

// The step of the file access that failed: a refusal that the table has no row for gives
// 53 ("file not found") when the file is opened for reading, 75 ("bad path name", access
// refused) at any other step.
enum class FileStep {
  OpenForReading,
  Reading,
  OpenForWriting,
  Writing,
  Replacing,
};

// The error number for errno value `systemError` at `step`. ENOENT gives 53; a caller that
// finds a directory of the path missing reports 76 instead (see pathDirectoryMissing).
int errorNumberOf(int systemError, FileStep step);

}  // namespace tarv::host::files
