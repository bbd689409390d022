/*
 * A block device over a byte vector that it owns, with one range check shared by reads and writes.
 */
#pragma once
// An image held in memory.

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "diskimage/block_device.h"

namespace tarv::diskimage {

class MemoryDevice : public BlockDevice {
 public:
  MemoryDevice() = default;
  explicit MemoryDevice(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  std::uint64_t size() const override { return bytes_.size(); }
  DiskError read(std::uint64_t offset, std::span<std::uint8_t> into) override;
  DiskError write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;
  // Writes change the vector directly, so nothing is ever pending.
  DiskError flush() override { return {}; }

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

 private:
  // Subtracting avoids the overflow that offset + count could have. In 100 bytes, offset 100 holds
  // 0 bytes and offset 99 holds 1.
  bool holds(std::uint64_t offset, std::size_t count) const {
    return offset <= bytes_.size() && count <= bytes_.size() - offset;
  }

  std::vector<std::uint8_t> bytes_;
};

}  // namespace tarv::diskimage
