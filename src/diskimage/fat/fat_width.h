#pragma once
// What a FAT's width makes of its entries: FAT12 packs two entries in three bytes, FAT16
// gives each two, FAT32 four, of which the low 28 bits are the entry and the high 4 are
// kept as they are. The values from firstReserved up are no cluster: reserved, then bad,
// then from firstEnd the end of a chain. The FAT code alone reads this: the layout finds
// it, the table reads and writes entries by it, and directory entries take the first
// cluster's high word by it. DiskImage sees none of it (diskimage/file_system.h).

#include <cstdint>
#include <span>

namespace tarv::diskimage::fat {

struct FatWidth {
  int bits = 0;  // 12, 16 or 32: the name of the FAT's kind
  std::uint32_t mask = 0;
  std::uint32_t firstReserved = 0;
  std::uint32_t bad = 0;
  std::uint32_t firstEnd = 0;
  std::uint32_t endOfChain = 0;  // the end this tool writes
  // The largest count of clusters this width can number.
  std::uint32_t mostClusters = 0;
  // Directory entries hold the first cluster's high 16 bits in their bytes 20 and 21.
  bool entriesHoldHighWord = false;

  // The bytes of a FAT copy that `entries` entries take, from the FAT's start.
  std::uint64_t bytesFor(std::uint64_t entries) const;
  // The first and last byte of cluster `cluster`'s entry, from the FAT's start.
  std::uint64_t firstByteOf(std::uint32_t cluster) const;
  std::uint64_t lastByteOf(std::uint32_t cluster) const;
  // The entry of `cluster` in `fat` (the FAT copy's bytes from its start, holding it).
  std::uint32_t entryIn(std::span<const std::uint8_t> fat, std::uint32_t cluster) const;
  // Sets it to `value`, keeping the bits beside it that are no part of it.
  void putEntry(std::span<std::uint8_t> fat, std::uint32_t cluster, std::uint32_t value) const;

  bool isEnd(std::uint32_t value) const { return value >= firstEnd; }
  bool isCluster(std::uint32_t value) const { return value >= 2 && value < firstReserved; }
};

inline constexpr FatWidth kFat12{12, 0xFFF, 0xFF0, 0xFF7, 0xFF8, 0xFFF, 4084, false};
inline constexpr FatWidth kFat16{16, 0xFFFF, 0xFFF0, 0xFFF7, 0xFFF8, 0xFFFF, 65524, false};
inline constexpr FatWidth kFat32{32, 0x0FFFFFFF, 0x0FFFFFF0, 0x0FFFFFF7, 0x0FFFFFF8, 0x0FFFFFFF, 0x0FFFFFF5, true};

}  // namespace tarv::diskimage::fat
