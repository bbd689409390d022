/*
 * Reads the whole table at once, turns each used entry's cylinder, head and sector into a byte
 * offset, and then works out how much room each partition has. The room needs a second pass, since
 * it depends on the nearest later start, and table order need not be disk order.
 */
#include "diskimage/pc98_partitions.h"

#include <algorithm>
#include <array>

#include "diskimage/little_endian.h"

namespace tarv::diskimage {

namespace {

constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kNameSize = 16;
// The IPL and the table itself: a partition begins after them.
constexpr std::uint64_t kFirstUsableSector = 2;

std::string partitionName(int number) { return "partition " + std::to_string(number); }

// The bytes are taken as they stand, with no change of encoding. Blanks inside the name remain,
// and a name of nothing but blanks or NULs becomes empty.
std::string nameOf(std::span<const std::uint8_t> entry) {
  std::string name(reinterpret_cast<const char*>(entry.data()) + 16, kNameSize);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  return name;
}

}  // namespace

DiskError readPartitionTable(const DiskView& disk, const DiskGeometry& g, std::vector<Pc98Partition>& partitions) {
  partitions.clear();
  std::array<std::uint8_t, kPartitionEntries * kEntrySize> table{};
  if (!disk.holds(g.sectorSize, table.size())) {
    return diskError(errors::kBadDisk, "the disk is too short for a partition table");
  }
  if (DiskError e = disk.read(g.sectorSize, table)) return e;
  // The image may be shorter than its geometry promises, so starts are checked against both. An
  // incomplete last sector is not counted.
  const std::uint64_t diskSectors = disk.size() / g.sectorSize;

  for (int i = 0; i < kPartitionEntries; ++i) {
    const std::span<const std::uint8_t> entry(table.data() + static_cast<std::size_t>(i) * kEntrySize, kEntrySize);
    const std::uint8_t mid = entry[0];
    const std::uint8_t sid = entry[1];
    // Skipped entries still count in the numbering: if entries 1 and 3 are used, the partitions
    // are numbers 1 and 3.
    if (mid == 0 && sid == 0) continue;  // unused
    const int number = i + 1;
    const std::uint32_t sector = entry[8];
    const std::uint32_t head = entry[9];
    const std::uint32_t cylinder = get16(entry, 10);
    // All three count from 0, so a value equal to the disk's count is already outside.
    if (sector >= g.sectorsPerTrack || head >= g.heads || cylinder >= g.cylinders) {
      return diskError(errors::kBadDisk, partitionName(number) + " starts at cylinder " + std::to_string(cylinder) +
                                             ", head " + std::to_string(head) + ", sector " + std::to_string(sector) +
                                             ", outside the disk's " + std::to_string(g.cylinders) + " cylinders, " +
                                             std::to_string(g.heads) + " heads, " + std::to_string(g.sectorsPerTrack) +
                                             " sectors per track");
    }
    // With 8 heads and 17 sectors per track, cylinder 2, head 1, sector 0 gives (2 * 8 + 1) * 17 =
    // 289.
    const std::uint64_t first = (std::uint64_t{cylinder} * g.heads + head) * g.sectorsPerTrack + sector;
    if (first < kFirstUsableSector || first >= diskSectors) {
      return diskError(errors::kBadDisk, partitionName(number) + " starts at sector " + std::to_string(first) +
                                             (first < kFirstUsableSector ? ", on the IPL or the partition table"
                                                                         : ", past the end of the disk's image"));
    }
    partitions.push_back({number, nameOf(entry), sid, first * g.sectorSize, 0});
  }

  // Sorting pointers leaves `partitions` in table order. They are taken only now because a
  // push_back could move the elements.
  std::vector<Pc98Partition*> byStart;
  for (Pc98Partition& p : partitions) byStart.push_back(&p);
  std::sort(byStart.begin(), byStart.end(), [](auto* a, auto* b) { return a->start < b->start; });
  for (std::size_t i = 0; i < byStart.size(); ++i) {
    // Starts at 1000, 5000 and 8000 on a disk of 9000 bytes give rooms of 4000, 3000 and 1000.
    const std::uint64_t end = i + 1 < byStart.size() ? byStart[i + 1]->start : disk.size();
    // The last partition cannot match here, as its start was checked to lie before the disk's end;
    // so i + 1 is a valid index below.
    if (end == byStart[i]->start) {
      return diskError(errors::kBadDisk, partitionName(byStart[i]->number) + " and " +
                                             partitionName(byStart[i + 1]->number) + " start at the same sector");
    }
    byStart[i]->room = end - byStart[i]->start;
  }
  return {};
}

}  // namespace tarv::diskimage
