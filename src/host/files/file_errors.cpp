#include "host/files/file_errors.h"

#include <cerrno>
#include <cstring>

#include "host/files/path_checks.h"

namespace tarv::host::files {

namespace {

struct ErrorRow {
  int systemError;
  int errorNumber;
};

// 53 file not found, 61 disk full, 67 too many files, 68 device not ready, 7 out of memory,
// 70 write-protected (also sharing and lock violations), 57 device I/O failure, 75 bad path
// name / access refused, 76 path not found.
constexpr ErrorRow kRows[] = {
    {ENOENT, 53},
    {ENOTDIR, 76},
    {ENAMETOOLONG, 75},
    {ELOOP, 75},
    {EACCES, 75},
    {EPERM, 75},
    {EISDIR, 75},
    {EEXIST, 75},
    {ENOTEMPTY, 75},
    {ETXTBSY, 70},
    {EAGAIN, 70},  // EWOULDBLOCK is the same code on Linux
    {EBUSY, 70},
    {ENOLCK, 70},
    {EDEADLK, 70},
    {EROFS, 70},
    {ENOSPC, 61},
    {EDQUOT, 61},
    {EFBIG, 61},
    {EMFILE, 67},
    {ENFILE, 67},
    {ENOMEM, 7},
    {EIO, 57},
    {ESTALE, 57},
    {ENXIO, 68},
    {ENODEV, 68},
    {ENOMEDIUM, 71},
};

}  // namespace

int errorNumberOf(int systemError, FileStep step) {
  for (const ErrorRow& row : kRows) {
    if (row.systemError == systemError) return row.errorNumber;
  }
  return step == FileStep::OpenForReading ? 53 : 75;
}

FileError fileErrorOf(int systemError, FileStep step) {
  return {errorNumberOf(systemError, step), systemError, step};
}

FileError directoryMissing(int systemError, FileStep step) { return {76, systemError, step}; }

FileError openRefusal(int systemError, FileStep step, const std::string& path) {
  if (systemError == ENOENT && pathDirectoryMissing(path)) return directoryMissing(systemError, step);
  return fileErrorOf(systemError, step);
}

FileError openAtRefusal(int systemError, FileStep step) {
  if (systemError == ENOENT) return directoryMissing(systemError, step);
  return fileErrorOf(systemError, step);
}

FileError notARegularFile(bool isDirectory, FileStep step) {
  return {75, isDirectory ? EISDIR : kNotARegularFile, step};
}

std::string_view reasonText(int reason) {
  if (reason == kNotARegularFile) return "Not a regular file";
  if (reason <= 0) return {};
  // The C library's own English text, whatever the locale says, and never a text that a
  // later call overwrites.
  const char* const text = ::strerrordesc_np(reason);
  return text != nullptr ? std::string_view(text) : std::string_view("Unknown system error");
}

}  // namespace tarv::host::files
