#pragma once
// One 32-byte entry of a FAT directory: the 8.3 name, the attributes, the time and date
// of the last write, the first cluster and the size; and where on the volume it lies.

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

#include "diskimage/dos_timestamp.h"
#include "diskimage/little_endian.h"
#include "diskimage/short_name.h"

namespace tarv::diskimage::fat {

inline constexpr std::size_t kEntrySize = 32;

namespace attribute {
inline constexpr std::uint8_t kReadOnly = 0x01;
inline constexpr std::uint8_t kVolumeLabel = 0x08;
inline constexpr std::uint8_t kDirectory = 0x10;
inline constexpr std::uint8_t kArchive = 0x20;
// The attributes of a long-name entry, which older DOS versions take for a label.
inline constexpr std::uint8_t kLongName = 0x0F;
}  // namespace attribute

struct DirectoryEntry {
  std::array<std::uint8_t, kEntrySize> bytes{};
  std::uint64_t location = 0;  // the entry's first byte, from the volume's start
  // The first cluster's high 16 bits are in bytes 20 and 21 (FAT32); elsewhere those
  // bytes are no part of it and are kept as they are.
  bool highWord = false;

  // The entry that ends the directory: it and all after it are free.
  bool endsDirectory() const { return bytes[0] == 0x00; }
  bool isDeleted() const { return bytes[0] == 0xE5; }
  std::uint8_t attributes() const { return bytes[11]; }
  bool isLongName() const { return (attributes() & 0x3F) == attribute::kLongName; }
  bool isLabel() const { return !isLongName() && (attributes() & attribute::kVolumeLabel) != 0; }
  bool isDirectory() const { return !isLongName() && !isLabel() && (attributes() & attribute::kDirectory) != 0; }
  // A file, a directory or a label that DOS sees; long-name entries are skipped.
  bool isLive() const { return !endsDirectory() && !isDeleted() && !isLongName(); }
  // "." and "..", which every subdirectory starts with.
  bool isDotEntry() const { return bytes[0] == '.'; }

  PackedName name() const {
    PackedName n;
    std::copy_n(bytes.begin(), n.size(), n.begin());
    return n;
  }
  std::uint32_t firstCluster() const {
    return get16(bytes, 26) | (highWord ? std::uint32_t{get16(bytes, 20)} << 16 : 0u);
  }
  std::uint32_t size() const { return get32(bytes, 28); }

  void setName(const PackedName& name) { std::copy(name.begin(), name.end(), bytes.begin()); }
  void setContent(std::uint32_t firstCluster, std::uint32_t size, DosTimestamp written) {
    put16(bytes, 22, written.time);
    put16(bytes, 24, written.date);
    put16(bytes, 26, static_cast<std::uint16_t>(firstCluster));
    if (highWord) put16(bytes, 20, static_cast<std::uint16_t>(firstCluster >> 16));
    put32(bytes, 28, size);
  }
};

}  // namespace tarv::diskimage::fat
