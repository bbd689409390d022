#pragma once
// The disk image file as the disk image library's block device: its reads and writes
// go to the file in place, and what the system refuses becomes the image's own errors.

#include <cstdint>
#include <span>

#include "diskimage/block_device.h"
#include "errors/failing_operations.h"
#include "os/files/image_file.h"

namespace tarv::keystore {

class ImageDevice : public diskimage::BlockDevice {
 public:
  // `file` is open, and outlives the device. Its reads are `readOperation`: the load's, or
  // a save's.
  ImageDevice(const os::files::ImageFile& file, errors::Operation readOperation)
      : file_(file), readOperation_(readOperation) {}

  std::uint64_t size() const override { return file_.size(); }
  // A refused read or write keeps the tool's number for the system's reason (57 for an
  // input/output error, 61 for a full disk, 70 for a read-only file system), with the
  // reason and the place in the message.
  diskimage::DiskError read(std::uint64_t offset, std::span<std::uint8_t> into) override;
  diskimage::DiskError write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  diskimage::DiskError flush() override;

  // The operation of the first read, write or flush that failed; kNone while none did.
  errors::Operation failedOperation() const { return failed_; }

 private:
  diskimage::DiskError failure(const os::files::FileError& error, errors::Operation operation, const std::string& what);

  const os::files::ImageFile& file_;
  errors::Operation readOperation_;
  errors::Operation failed_ = errors::Operation::kNone;
};

}  // namespace tarv::keystore
