#include "os/files/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "os/files/file_descriptor.h"
#include "os/files/replace_file.h"
#include "os/posix/fd_io.h"

namespace tarv::os::files {

namespace {

bool isFileOrDirectory(const struct stat& st) { return S_ISREG(st.st_mode) || S_ISDIR(st.st_mode); }

}  // namespace

OutputWrite writeOutputFile(const std::string& path, std::string_view bytes) {
  // A look without opening: opening a FIFO would wait for its reader, and a file is not
  // opened for writing at all.
  const FileDescriptor look(::open(path.c_str(), O_PATH | O_CLOEXEC));
  struct stat seen {};
  if (!look.valid() || ::fstat(look.get(), &seen) != 0 || isFileOrDirectory(seen)) {
    return {replaceFileContents(path, bytes, nullptr), false};
  }
  FileDescriptor stream(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
  if (!stream.valid()) return {fileErrorOf(errno, Operation::kNone), true};
  struct stat opened {};
  if (::fstat(stream.get(), &opened) != 0) return {fileErrorOf(errno, Operation::kNone), true};
  if (isFileOrDirectory(opened)) {
    // Swapped for a file since the look: that one is replaced, not written over.
    stream.reset();
    return {replaceFileContents(path, bytes, nullptr), false};
  }
  errno = 0;
  if (!os::posix::writeAll(stream.get(), bytes)) {
    return {fileErrorOf(errno != 0 ? errno : EIO, Operation::kNone), true};
  }
  if (const int closeError = stream.reset()) return {fileErrorOf(closeError, Operation::kNone), true};
  return {{}, true};
}

}  // namespace tarv::os::files
