/*
 * Lets the disk image code read, write and flush an image file by byte offset. Each call goes
 * straight to the file, and its outcome passes through diskErrorOf, which keeps the error number
 * and puts what was being done before the reason.
 */
#include "keystore/image_device.h"

#include <string>

#include "os/files/file_errors.h"

namespace tarv::keystore {

namespace {

diskimage::DiskError diskErrorOf(const os::files::FileError& error, const std::string& what) {
  // The callers build their message before the outcome is known; on success it is dropped here.
  if (!error) return {};
  const std::string_view reason = os::files::reasonText(error.reason);
  // A file that got shorter than it was when it was opened has no system reason.
  return diskimage::diskError(error.number, what + ": " + (reason.empty() ? "the image file ends sooner" : std::string(reason)));
}

}  // namespace

diskimage::DiskError ImageDevice::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  return diskErrorOf(file_.readAt(offset, into), "the image could not be read at byte " + std::to_string(offset));
}

diskimage::DiskError ImageDevice::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  return diskErrorOf(file_.writeAt(offset, bytes), "the image could not be written at byte " + std::to_string(offset));
}

diskimage::DiskError ImageDevice::flush() { return diskErrorOf(file_.flush(), "the image could not be flushed to the disk"); }

}  // namespace tarv::keystore
