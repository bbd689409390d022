/*
 * Translates offsets on the disk into offsets on the underlying device and moves bytes there piece
 * by piece. Reads and writes first check the whole range, then loop: restOfSector limits a piece
 * to bytes that lie together on the device, and deviceOffset says where it goes. An empty
 * sectorStarts_ is what selects contiguous addressing. The view keeps only a pointer to the
 * device, so the device must outlive it and its copies.
 */
#include "diskimage/disk_view.h"

#include <algorithm>
#include <string>

namespace tarv::diskimage {

namespace {

DiskError pastTheEnd(std::uint64_t offset, std::uint64_t count, std::uint64_t size) {
  return diskError(errors::kBadDisk, "bytes " + std::to_string(offset) + " to " + std::to_string(offset + count) +
                                         " lie past the end of the disk's " + std::to_string(size) + " bytes");
}

}  // namespace

DiskView DiskView::contiguous(BlockDevice& device, std::uint64_t start, std::uint32_t sectorSize,
                              std::uint64_t sectorCount) {
  DiskView view;
  view.device_ = &device;
  view.sectorSize_ = sectorSize;
  view.sectorCount_ = sectorCount;
  view.start_ = start;
  return view;
}

DiskView DiskView::mapped(BlockDevice& device, std::uint32_t sectorSize, std::vector<std::uint64_t> sectorStarts) {
  DiskView view;
  view.device_ = &device;
  view.sectorSize_ = sectorSize;
  view.sectorCount_ = sectorStarts.size();
  view.sectorStarts_ = std::move(sectorStarts);
  return view;
}

std::uint64_t DiskView::deviceOffset(std::uint64_t offset) const {
  if (sectorStarts_.empty()) return start_ + offset;
  // With 512-byte sectors, offset 1300 is byte 276 of sector 2, so it lies at sectorStarts_[2] +
  // 276.
  return sectorStarts_[offset / sectorSize_] + offset % sectorSize_;
}

std::uint64_t DiskView::restOfSector(std::uint64_t offset) const {
  if (sectorStarts_.empty()) return size() - offset;  // one run to the disk's end
  return sectorSize_ - offset % sectorSize_;
}

DiskError DiskView::read(std::uint64_t offset, std::span<std::uint8_t> into) const {
  if (device_ == nullptr || !holds(offset, into.size())) return pastTheEnd(offset, into.size(), size());
  while (!into.empty()) {
    // On a mapped disk of 512-byte sectors, 1000 bytes from offset 300 go in pieces of 212, 512
    // and 276; a contiguous disk needs one piece.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(into.size(), restOfSector(offset)));
    if (DiskError e = device_->read(deviceOffset(offset), into.first(n))) return e;
    into = into.subspan(n);
    offset += n;
  }
  return {};
}

DiskError DiskView::write(std::uint64_t offset, std::span<const std::uint8_t> bytes) const {
  if (device_ == nullptr || !holds(offset, bytes.size())) return pastTheEnd(offset, bytes.size(), size());
  while (!bytes.empty()) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(bytes.size(), restOfSector(offset)));
    // A device error stops the loop here, and the pieces before it stay written.
    if (DiskError e = device_->write(deviceOffset(offset), bytes.first(n))) return e;
    bytes = bytes.subspan(n);
    offset += n;
  }
  return {};
}

DiskError DiskView::flush() const {
  if (device_ == nullptr) return diskError(errors::kDeviceError, "no image is open");
  return device_->flush();
}

}  // namespace tarv::diskimage
