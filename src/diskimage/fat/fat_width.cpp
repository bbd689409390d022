#include "diskimage/fat/fat_width.h"

#include "diskimage/little_endian.h"

namespace tarv::diskimage::fat {

std::uint64_t FatWidth::bytesFor(std::uint64_t entries) const { return (entries * static_cast<std::uint64_t>(bits) + 7) / 8; }

std::uint64_t FatWidth::firstByteOf(std::uint32_t cluster) const {
  return std::uint64_t{cluster} * static_cast<std::uint64_t>(bits) / 8;
}

std::uint64_t FatWidth::lastByteOf(std::uint32_t cluster) const {
  // A FAT12 entry touches two bytes, whichever half of them it holds.
  return firstByteOf(cluster) + static_cast<std::uint64_t>(bits + 7) / 8 - 1;
}

std::uint32_t FatWidth::entryIn(std::span<const std::uint8_t> fat, std::uint32_t cluster) const {
  const std::size_t at = static_cast<std::size_t>(firstByteOf(cluster));
  switch (bits) {
    case 12: {
      const std::uint16_t pair = get16(fat, at);
      return (cluster & 1) != 0 ? pair >> 4 : pair & 0xFFFu;
    }
    case 16:
      return get16(fat, at);
    default:
      return get32(fat, at) & mask;
  }
}

void FatWidth::putEntry(std::span<std::uint8_t> fat, std::uint32_t cluster, std::uint32_t value) const {
  const std::size_t at = static_cast<std::size_t>(firstByteOf(cluster));
  switch (bits) {
    case 12: {
      const std::uint16_t pair = get16(fat, at);
      const std::uint16_t v = value & 0xFFFu;
      put16(fat, at, static_cast<std::uint16_t>((cluster & 1) != 0 ? (pair & 0x000Fu) | (v << 4) : (pair & 0xF000u) | v));
      return;
    }
    case 16:
      put16(fat, at, static_cast<std::uint16_t>(value));
      return;
    default:
      put32(fat, at, (get32(fat, at) & ~mask) | (value & mask));
  }
}

}  // namespace tarv::diskimage::fat
