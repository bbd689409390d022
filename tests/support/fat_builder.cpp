#include "support/fat_builder.h"

#include <algorithm>
#include <stdexcept>

#include "support/byte_fields.h"

namespace tarv::testing {

namespace {

// An empty result stands for the root directory, which has no record in places_.
std::string parentOf(std::string_view path) {
  const std::size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string lastName(std::string_view path) {
  const std::size_t slash = path.rfind('\\');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

// Splits at the first dot and pads with spaces. With a dot, the base may have 8 bytes at most and
// the extension 3, as nothing is cut here; a name without one, such as a label, can fill all 11.
std::string packedName(std::string_view name) {
  std::string packed(11, ' ');
  const std::size_t dot = name.find('.');
  const std::string_view base = name.substr(0, dot);
  std::copy(base.begin(), base.end(), packed.begin());
  if (dot != std::string_view::npos) {
    const std::string_view ext = name.substr(dot + 1);
    std::copy(ext.begin(), ext.end(), packed.begin() + 8);
  }
  return packed;
}

FatBuilder::FatBuilder(const FatFormat& f) : format_(f), bytes_(std::size_t{f.totalSectors} * f.sectorSize, 0) {
  rootSectors_ = f.fat32 ? 0 : (f.rootEntries * 32 + f.sectorSize - 1) / f.sectorSize;
  // The fewest FAT sectors that hold an entry for every cluster they leave room for.
  for (sectorsPerFat_ = 1;; ++sectorsPerFat_) {
    const std::uint32_t before = f.reservedSectors + f.fatCount * sectorsPerFat_ + rootSectors_;
    if (before >= f.totalSectors) throw std::invalid_argument("no room for clusters");
    clusterCount_ = (f.totalSectors - before) / f.sectorsPerCluster;
    const std::uint32_t needed = f.fat32 ? (clusterCount_ + 2) * 4
                                 : isFat16() ? (clusterCount_ + 2) * 2
                                             : ((clusterCount_ + 2) * 3 + 1) / 2;
    if (needed <= sectorsPerFat_ * f.sectorSize) break;
  }
  Bytes& b = bytes_;
  b[0] = 0xEB;
  b[1] = 0x3C;
  b[2] = 0x90;
  std::copy_n("TARVTEST", 8, b.begin() + 3);
  put16(b, 0x0B, f.sectorSize);
  b[0x0D] = static_cast<std::uint8_t>(f.sectorsPerCluster);
  put16(b, 0x0E, f.reservedSectors);
  b[0x10] = static_cast<std::uint8_t>(f.fatCount);
  put16(b, 0x11, f.fat32 ? 0 : f.rootEntries);
  if (f.totalSectors < 0x10000) {
    put16(b, 0x13, f.totalSectors);
  } else {
    put32(b, 0x20, f.totalSectors);
  }
  b[0x15] = f.media;
  put16(b, 0x16, f.fat32 ? 0 : sectorsPerFat_);
  put16(b, 0x18, 8);
  put16(b, 0x1A, 2);
  put32(b, 0x1C, f.hiddenSectors);
  // The extended fields, after FAT32's own: a serial number, no label, the FAT's kind.
  const std::size_t extended = f.fat32 ? 0x40 : 0x24;
  if (f.fat32) {
    put32(b, 0x24, sectorsPerFat_);
    put32(b, 0x2C, 2);  // the root directory's cluster
    put16(b, 0x30, 1);  // FSInfo
    put16(b, 0x32, f.reservedSectors > 6 ? 6 : 0);  // the backup boot sector
    const std::size_t info = f.sectorSize;
    put32(b, info, 0x41615252);
    put32(b, info + 484, 0x61417272);
    put32(b, info + 508, 0xAA550000);
  }
  b[extended + 2] = 0x29;
  put32(b, extended + 3, 0x19950601);
  std::copy_n("NO NAME    ", 11, b.begin() + static_cast<std::ptrdiff_t>(extended + 7));
  std::copy_n(f.fat32 ? "FAT32   " : isFat16() ? "FAT16   " : "FAT12   ", 8,
              b.begin() + static_cast<std::ptrdiff_t>(extended + 0x12));
  b[510] = 0x55;
  b[511] = 0xAA;
  setFatEntry(0, (f.fat32 ? 0x0FFFFF00u : isFat16() ? 0xFF00u : 0xF00u) | f.media);
  setFatEntry(1, endOfChain());
  if (f.fat32) {
    allocate(std::size_t{f.sectorsPerCluster} * f.sectorSize);  // the root directory
    if (f.reservedSectors > 6) std::copy_n(b.begin(), 512, b.begin() + 6 * f.sectorSize);
  }
}

std::uint32_t FatBuilder::endOfChain() const { return format_.fat32 ? 0x0FFFFFFF : isFat16() ? 0xFFFF : 0xFFF; }

void FatBuilder::keepFreeCount() {
  if (!format_.fat32) return;
  put32(bytes_, format_.sectorSize + 488, clusterCount_ - usedClusters_);
  put32(bytes_, format_.sectorSize + 492, nextCluster_ - 1);
}

std::uint64_t FatBuilder::fatOffset(std::uint32_t copy) const {
  return std::uint64_t{format_.reservedSectors + copy * sectorsPerFat_} * format_.sectorSize;
}

std::uint64_t FatBuilder::rootOffset() const { return format_.fat32 ? clusterOffset(2) : fatOffset(format_.fatCount); }

std::uint64_t FatBuilder::clusterOffset(std::uint32_t cluster) const {
  return fatOffset(format_.fatCount) + std::uint64_t{rootSectors_} * format_.sectorSize +
         std::uint64_t{cluster - 2} * format_.sectorsPerCluster * format_.sectorSize;
}

void FatBuilder::setFatEntry(std::uint32_t cluster, std::uint32_t value) {
  for (std::uint32_t k = 0; k < format_.fatCount; ++k) {
    const std::uint64_t fat = fatOffset(k);
    if (format_.fat32) {
      put32(bytes_, fat + cluster * 4, value);
      continue;
    }
    if (isFat16()) {
      put16(bytes_, fat + cluster * 2, value);
      continue;
    }
    const std::uint64_t at = fat + cluster + cluster / 2;
    const std::uint32_t pair = bytes_.at(at) | (bytes_.at(at + 1) << 8);
    put16(bytes_, at, (cluster & 1) != 0 ? (pair & 0x000F) | ((value & 0xFFF) << 4) : (pair & 0xF000) | (value & 0xFFF));
  }
}

std::uint32_t FatBuilder::fatEntry(std::uint32_t cluster) const {
  const std::uint64_t fat = fatOffset(0);
  if (format_.fat32) {
    const std::uint64_t at = fat + cluster * 4;
    return (bytes_.at(at) | (bytes_.at(at + 1) << 8) | (bytes_.at(at + 2) << 16) | (bytes_.at(at + 3) << 24)) & 0x0FFFFFFF;
  }
  if (isFat16()) return bytes_.at(fat + cluster * 2) | (bytes_.at(fat + cluster * 2 + 1) << 8);
  const std::uint64_t at = fat + cluster + cluster / 2;
  const std::uint32_t pair = bytes_.at(at) | (bytes_.at(at + 1) << 8);
  return (cluster & 1) != 0 ? pair >> 4 : pair & 0xFFF;
}

std::uint32_t FatBuilder::allocate(std::size_t size) {
  const std::uint32_t clusterSize = format_.sectorsPerCluster * format_.sectorSize;
  const auto count = static_cast<std::uint32_t>((size + clusterSize - 1) / clusterSize);
  if (count == 0) return 0;
  if (nextCluster_ + count > clusterCount_ + 2) throw std::length_error("the test volume is full");
  const std::uint32_t first = nextCluster_;
  for (std::uint32_t i = 0; i < count; ++i) {
    setFatEntry(first + i, i + 1 < count ? first + i + 1 : endOfChain());
  }
  nextCluster_ += count;
  usedClusters_ += count;
  keepFreeCount();
  return first;
}

// Matches the path exactly as it was added. The reference points into places_, so it must not be
// kept across a push_back.
const FatBuilder::Place& FatBuilder::placeOf(std::string_view path) const {
  for (const Place& p : places_) {
    if (p.path == path) return p;
  }
  throw std::invalid_argument("no such path in the test volume: " + std::string(path));
}

std::uint64_t FatBuilder::addEntry(std::string_view path, std::uint8_t attributes, std::uint32_t cluster,
                                   std::uint32_t size) {
  const std::string parent = parentOf(path);
  std::uint64_t at = 0;
  std::uint64_t end = 0;
  if (parent.empty() && format_.fat32) {
    at = rootOffset();
    end = at + std::uint64_t{format_.sectorsPerCluster} * format_.sectorSize;
  } else if (parent.empty()) {
    at = rootOffset();
    end = at + std::uint64_t{format_.rootEntries} * 32;
  } else {
    const Place& p = placeOf(parent);
    at = clusterOffset(p.cluster);
    end = at + std::uint64_t{format_.sectorsPerCluster} * format_.sectorSize;
  }
  while (at < end && bytes_[at] != 0) at += 32;
  if (at >= end) throw std::length_error("the test directory is full");
  const std::string name = packedName(lastName(path));
  std::copy(name.begin(), name.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  bytes_[at + 11] = attributes;
  put16(bytes_, at + 22, (12 << 11) | (34 << 5));  // 12:34:00
  put16(bytes_, at + 24, ((1995 - 1980) << 9) | (6 << 5) | 1);  // 1 June 1995
  put16(bytes_, at + 26, cluster);
  if (format_.fat32) put16(bytes_, at + 20, cluster >> 16);
  put32(bytes_, at + 28, size);
  return at;
}

FatBuilder& FatBuilder::directory(std::string_view path) {
  const std::uint32_t cluster = allocate(std::size_t{format_.sectorsPerCluster} * format_.sectorSize);
  const std::uint64_t entry = addEntry(path, 0x10, cluster, 0);
  places_.push_back({std::string(path), entry, cluster, true});
  const std::string parent = parentOf(path);
  // A parent that is the root is written as cluster 0 in the ".." entry, as FAT requires.
  const std::uint32_t parentCluster = parent.empty() ? 0 : placeOf(parent).cluster;
  const std::uint64_t at = clusterOffset(cluster);
  std::string dot = std::string(".") + std::string(10, ' ');
  std::string dotDot = std::string("..") + std::string(9, ' ');
  std::copy(dot.begin(), dot.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  std::copy(dotDot.begin(), dotDot.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at + 32));
  bytes_[at + 11] = 0x10;
  bytes_[at + 32 + 11] = 0x10;
  put16(bytes_, at + 26, cluster);
  put16(bytes_, at + 32 + 26, parentCluster);
  return *this;
}

FatBuilder& FatBuilder::file(std::string_view path, std::string_view content, std::uint8_t attributes) {
  const std::uint32_t cluster = allocate(content.size());
  // Cluster 0 has no data area, so clusterOffset must not be asked for it. The rest of the last
  // cluster keeps the buffer's zeros.
  if (cluster != 0) std::copy(content.begin(), content.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(clusterOffset(cluster)));
  const std::uint64_t entry = addEntry(path, attributes, cluster, static_cast<std::uint32_t>(content.size()));
  places_.push_back({std::string(path), entry, cluster, false});
  return *this;
}

// A name without a backslash lands in the root. It is recorded too, so entryOffset finds the label
// by its name.
FatBuilder& FatBuilder::label(std::string_view name) {
  const std::uint64_t entry = addEntry(name, 0x08, 0, 0);
  places_.push_back({std::string(name), entry, 0, false});
  return *this;
}

FatBuilder& FatBuilder::skipClusters(std::uint32_t count) {
  nextCluster_ += count;
  return *this;
}

std::uint64_t FatBuilder::entryOffset(std::string_view path) const { return placeOf(path).entry; }
std::uint32_t FatBuilder::firstCluster(std::string_view path) const { return placeOf(path).cluster; }

}  // namespace tarv::testing
