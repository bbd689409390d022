/*
 * Copies between the caller's spans and the image's vector. The whole range is checked first, so a
 * refused request moves no bytes and a write never makes the image grow.
 */
#include "diskimage/memory_device.h"

#include <algorithm>

namespace tarv::diskimage {

DiskError MemoryDevice::read(std::uint64_t offset, std::span<std::uint8_t> into) {
  if (!holds(offset, into.size())) {
    return diskError(errors::kDeviceError, "a read past the end of the image at byte " + std::to_string(offset));
  }
  // The check above has already bounded the offset by the vector's size.
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
  return {};
}

DiskError MemoryDevice::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
  if (!holds(offset, bytes.size())) {
    return diskError(errors::kDeviceError, "a write past the end of the image at byte " + std::to_string(offset));
  }
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  return {};
}

}  // namespace tarv::diskimage
