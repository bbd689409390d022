#pragma once
// Where an image's bytes are: the image file, or memory in tests and the fuzzer. The image
// is read and written only through this.

#include <cstdint>
#include <span>

#include "diskimage/disk_error.h"

namespace tarv::diskimage {

class BlockDevice {
 public:
  virtual ~BlockDevice() = default;

  // The image's length in bytes.
  virtual std::uint64_t size() const = 0;
  // Fills `into` with the bytes at `offset`: all of them, or an error (errors::kDeviceError, or
  // what the device's owner reports). Never asked for bytes past size().
  virtual DiskError read(std::uint64_t offset, std::span<std::uint8_t> into) = 0;
  // Puts `bytes` at `offset`, inside the image (an image never grows): all of them, or an
  // error.
  virtual DiskError write(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;
  // Returns once every byte written so far is on the disk.
  virtual DiskError flush() = 0;
};

}  // namespace tarv::diskimage
