#pragma once
// What goes wrong with a disk image: the tool's DOS error number, and an English sentence
// naming the value or the name that is wrong.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace tarv::diskimage {

// The error numbers an image gives, as DOS would have reported them.
inline constexpr int kBadDisk = 72;          // the container or the volume is not recognised or does not hold together
inline constexpr int kWriteProtected = 70;   // a write-protected disk, or an image another process holds
inline constexpr int kFileNotFound = 53;     // no such file
inline constexpr int kPathNotFound = 76;     // a directory on the path is missing
inline constexpr int kDiskFull = 61;         // no free cluster for the new content
inline constexpr int kDirectoryFull = 67;    // no free directory entry for a new file
inline constexpr int kBadPathName = 75;      // the path names a directory or a label, or access is refused
inline constexpr int kDeviceError = 57;      // a read or a write of the image failed

struct DiskError {
  int number = 0;  // 0: no error
  // What is wrong, in English, without a final full stop. A name from the image appears in
  // it as quoted() gives it, so the text holds no control byte.
  std::string message;

  explicit operator bool() const { return number != 0; }
};

inline DiskError diskError(int number, std::string message) { return {number, std::move(message)}; }

// A name from the image (Shift-JIS, or anything at all), ready to appear in a message:
// in double quotes, with each byte that is no printable ASCII, half-width katakana or part
// of a Shift-JIS character, and a double quote, written \xNN.
std::string quoted(std::string_view bytes);

// 0x1A2B as "0x1A2B" (at least two digits).
std::string hex(std::uint64_t value);

}  // namespace tarv::diskimage
