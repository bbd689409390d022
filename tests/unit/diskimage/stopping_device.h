#pragma once
// An image that stops taking writes part-way, as a killed process or a failing disk
// leaves it: the first `steps` writes and flushes go through, every later one fails. The
// failing write may land its first whole sectors, as a disk that loses power does.

#include <cstdint>
#include <span>

#include "diskimage/memory_device.h"
#include "support/fat_builder.h"

namespace tarv::testing {

class StoppingDevice : public diskimage::BlockDevice {
 public:
  enum class Failing { Nothing, FirstSectors };

  StoppingDevice(const Bytes& bytes, int steps, Failing failing = Failing::Nothing)
      : memory_(bytes), stepsLeft_(steps), failing_(failing) {}

  std::uint64_t size() const override { return memory_.size(); }
  diskimage::DiskError read(std::uint64_t offset, std::span<std::uint8_t> into) override {
    return memory_.read(offset, into);
  }
  diskimage::DiskError write(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    ++steps_;
    if (stepsLeft_-- > 0) return memory_.write(offset, bytes);
    if (failing_ == Failing::FirstSectors && !stopped_ && bytes.size() > kSector) {
      memory_.write(offset, bytes.first((bytes.size() - 1) / kSector * kSector));
    }
    stopped_ = true;
    return {errors::kDeviceError, "the test's device stopped"};
  }
  diskimage::DiskError flush() override {
    ++steps_;
    if (stepsLeft_-- > 0) return {};
    stopped_ = true;
    return {errors::kDeviceError, "the test's device stopped"};
  }

  const Bytes& bytes() const { return memory_.bytes(); }
  int steps() const { return steps_; }  // the writes and flushes asked for

 private:
  static constexpr std::size_t kSector = 512;
  diskimage::MemoryDevice memory_;
  int stepsLeft_;
  Failing failing_;
  bool stopped_ = false;
  int steps_ = 0;
};

}  // namespace tarv::testing
