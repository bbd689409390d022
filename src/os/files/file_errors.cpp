#include "os/files/file_errors.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "errors/error_numbers.h"

namespace tarv::os::files {

namespace {

// The directory part of `path` ("." for a bare name).
std::string directoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// Whether the directory that should hold `path` is missing: it does not exist, is not a
// directory, or has been removed while it was still the current directory. A missing file
// in a missing directory is "path not found" (76), not "file not found" (53).
bool pathDirectoryMissing(const std::string& path) {
  struct stat st {};
  if (::stat(directoryOf(path).c_str(), &st) != 0) return true;
  if (!S_ISDIR(st.st_mode)) return true;
  // A directory that was removed while a process stood in it keeps no links.
  return st.st_nlink == 0;
}

struct ErrorRow {
  int systemError;
  int errorNumber;
};

// Write-protected also stands for sharing and lock violations.
constexpr ErrorRow kRows[] = {
    {ENOENT, errors::kFileNotFound},    {ENOTDIR, errors::kPathNotFound},   {ENAMETOOLONG, errors::kBadPathName},
    {ELOOP, errors::kBadPathName},      {EACCES, errors::kAccessRefused},   {EPERM, errors::kAccessRefused},
    {EISDIR, errors::kBadPathName},     {EEXIST, errors::kAlreadyExists},   {ENOTEMPTY, errors::kAlreadyExists},
    {ETXTBSY, errors::kWriteProtected}, {EAGAIN, errors::kWriteProtected},  // EWOULDBLOCK is the same code on Linux
    {EBUSY, errors::kWriteProtected},   {ENOLCK, errors::kWriteProtected}, {EDEADLK, errors::kWriteProtected},
    {EROFS, errors::kWriteProtected},   {ENOSPC, errors::kDiskFull},       {EDQUOT, errors::kDiskFull},
    {EFBIG, errors::kDiskFull},         {EMFILE, errors::kTooManyFiles},   {ENFILE, errors::kTooManyFiles},
    {ENOMEM, errors::kOutOfMemory},     {EIO, errors::kDeviceError},       {ESTALE, errors::kDeviceError},
    {ENXIO, errors::kDeviceNotReady},   {ENODEV, errors::kDeviceNotReady}, {ENOMEDIUM, errors::kDiskNotReady},
};

}  // namespace

int errorNumberOf(int systemError, Operation operation) {
  for (const ErrorRow& row : kRows) {
    if (row.systemError == systemError) return row.errorNumber;
  }
  return errors::rowOf(operation).kind == errors::OperationKind::kOpenForReading ? errors::kFileNotFound
                                                                                  : errors::kBadPathName;
}

FileError fileErrorOf(int systemError, Operation operation) {
  return {errorNumberOf(systemError, operation), systemError, operation};
}

FileError directoryMissing(int systemError, Operation operation) {
  return {errors::kPathNotFound, systemError, operation};
}

FileError openRefusal(int systemError, Operation operation, const std::string& path) {
  if (systemError == ENOENT && pathDirectoryMissing(path)) return directoryMissing(systemError, operation);
  return fileErrorOf(systemError, operation);
}

FileError openAtRefusal(int systemError, Operation operation) {
  if (systemError == ENOENT) return directoryMissing(systemError, operation);
  return fileErrorOf(systemError, operation);
}

FileError notARegularFile(bool isDirectory, Operation operation) {
  return {errors::kBadPathName, isDirectory ? EISDIR : kNotARegularFile, operation};
}

std::string_view reasonText(int reason) {
  if (reason == kNotARegularFile) return "Not a regular file";
  if (reason == kForeignSharedLink) return "another user's link in a world-writable sticky directory is not followed";
  if (reason <= 0) return {};
  // The C library's own English text, whatever the locale says, and never a text that a
  // later call overwrites.
  const char* const text = ::strerrordesc_np(reason);
  return text != nullptr ? std::string_view(text) : std::string_view("Unknown system error");
}

}  // namespace tarv::os::files
