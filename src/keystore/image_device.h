#pragma once
// The disk image file as the disk image library's block device: its reads and writes
// go to the file in place, and what the system refuses becomes the image's own errors.

#include <cstdint>
#include <span>

#include "diskimage/block_device.h"
#include "os/files/image_file.h"

namespace tarv::keystore {

class ImageDevice : public diskimage::BlockDevice {
 public:
  // `file` is open, and outlives the device.
  explicit ImageDevice(const os::files::ImageFile& file) : file_(file) {}

  std::uint64_t size() const override { return file_.size(); }
  // A refused read or write keeps the tool's number for the system's reason (57 for an
  // input/output error, 61 for a full disk, 70 for a read-only file system), with the
  // reason and the place in the message.
  diskimage::DiskError read(std::uint64_t offset, std::span<std::uint8_t> into) override;
  diskimage::DiskError write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  diskimage::DiskError flush() override;

 private:
  const os::files::ImageFile& file_;
};

}  // namespace tarv::keystore
