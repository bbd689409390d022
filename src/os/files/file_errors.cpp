#include "os/files/file_errors.h"

#include <cerrno>
#include <cstring>

#include "errors/error_numbers.h"
#include "os/files/path_checks.h"

namespace tarv::os::files {

namespace {

struct ErrorRow {
  int systemError;
  int errorNumber;
};

// Write-protected also stands for sharing and lock violations.
constexpr ErrorRow kRows[] = {
    {ENOENT, errors::kFileNotFound},    {ENOTDIR, errors::kPathNotFound},  {ENAMETOOLONG, errors::kBadPathName},
    {ELOOP, errors::kBadPathName},      {EACCES, errors::kBadPathName},    {EPERM, errors::kBadPathName},
    {EISDIR, errors::kBadPathName},     {EEXIST, errors::kBadPathName},    {ENOTEMPTY, errors::kBadPathName},
    {ETXTBSY, errors::kWriteProtected}, {EAGAIN, errors::kWriteProtected},  // EWOULDBLOCK is the same code on Linux
    {EBUSY, errors::kWriteProtected},   {ENOLCK, errors::kWriteProtected}, {EDEADLK, errors::kWriteProtected},
    {EROFS, errors::kWriteProtected},   {ENOSPC, errors::kDiskFull},       {EDQUOT, errors::kDiskFull},
    {EFBIG, errors::kDiskFull},         {EMFILE, errors::kTooManyFiles},   {ENFILE, errors::kTooManyFiles},
    {ENOMEM, errors::kOutOfMemory},     {EIO, errors::kDeviceError},       {ESTALE, errors::kDeviceError},
    {ENXIO, errors::kDeviceNotReady},   {ENODEV, errors::kDeviceNotReady}, {ENOMEDIUM, errors::kDiskNotReady},
};

}  // namespace

int errorNumberOf(int systemError, FileStep step) {
  for (const ErrorRow& row : kRows) {
    if (row.systemError == systemError) return row.errorNumber;
  }
  return step == FileStep::OpenForReading ? errors::kFileNotFound : errors::kBadPathName;
}

FileError fileErrorOf(int systemError, FileStep step) {
  return {errorNumberOf(systemError, step), systemError, step};
}

FileError directoryMissing(int systemError, FileStep step) { return {errors::kPathNotFound, systemError, step}; }

FileError openRefusal(int systemError, FileStep step, const std::string& path) {
  if (systemError == ENOENT && pathDirectoryMissing(path)) return directoryMissing(systemError, step);
  return fileErrorOf(systemError, step);
}

FileError openAtRefusal(int systemError, FileStep step) {
  if (systemError == ENOENT) return directoryMissing(systemError, step);
  return fileErrorOf(systemError, step);
}

FileError notARegularFile(bool isDirectory, FileStep step) {
  return {errors::kBadPathName, isDirectory ? EISDIR : kNotARegularFile, step};
}

std::string_view reasonText(int reason) {
  if (reason == kNotARegularFile) return "Not a regular file";
  if (reason <= 0) return {};
  // The C library's own English text, whatever the locale says, and never a text that a
  // later call overwrites.
  const char* const text = ::strerrordesc_np(reason);
  return text != nullptr ? std::string_view(text) : std::string_view("Unknown system error");
}

}  // namespace tarv::os::files
