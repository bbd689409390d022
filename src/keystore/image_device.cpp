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

diskimage::DiskError ImageDevice::failure(const os::files::FileError& error, errors::Operation operation,
                                          const std::string& what) {
  if (!error) return {};
  if (failed_ == errors::Operation::kNone) failed_ = operation;
  return diskErrorOf(error, what);
}

diskimage::DiskError ImageDevice::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  const os::files::FileError e = file_.readAt(offset, into);
  if (!e) return {};
  return failure(e, readOperation_, "the image could not be read at byte " + std::to_string(offset));
}

diskimage::DiskError ImageDevice::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  const os::files::FileError e = file_.writeAt(offset, bytes);
  if (!e) return {};
  return failure(e, errors::Operation::kWriteImage, "the image could not be written at byte " + std::to_string(offset));
}

diskimage::DiskError ImageDevice::flush() {
  return failure(file_.flush(), errors::Operation::kFlushImage, "the image could not be flushed to the disk");
}

}  // namespace tarv::keystore
