#pragma once
// A regular file opened for reading, closed when the object goes.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "os/files/file_errors.h"
#include "os/files/file_origin.h"

namespace tarv::os::files {

class InputFile {
 public:
  InputFile() = default;
  ~InputFile() { close(); }
  InputFile(InputFile&& other) noexcept : fd_(std::exchange(other.fd_, -1)), origin_(std::move(other.origin_)) {}
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // Opens `path` for reading: no error, or the refusal. Only a regular file (or a link to
  // one) is opened: a directory, a device, a FIFO or a socket is refused with 75 before it
  // is opened, so that opening it can neither block nor set a device going.
  //
  // The path is walked as the replace walks it (see walkPath), so a read follows no link
  // that the replace would not follow: a link in a sticky directory that anyone may write
  // is followed only when it belongs to this process's user or the directory's owner,
  // whether or not the kernel's own rule for such links is on; otherwise the open is
  // refused with 75 and nothing is read. Root would otherwise read, through another user's
  // link in /tmp, any file the link leads to.
  FileError open(const std::string& path);
  // Where the path led to the open file, for a later replace of it.
  const FileOrigin& origin() const { return origin_; }

  struct ReadResult {
    std::size_t count = 0;  // 0: the physical end of the file
    FileError error;
  };
  // The next bytes of the file, at most into.size().
  ReadResult read(std::span<std::uint8_t> into);

  void close();

 private:
  int fd_ = -1;
  FileOrigin origin_;
};

}  // namespace tarv::os::files
