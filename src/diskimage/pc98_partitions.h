#pragma once
// The PC-98 hard disk's partition table: 16 entries of 32 bytes in the disk's second
// sector (the first holds the IPL). Each gives its partition's start as cylinder, head and
// sector, hard disk sectors counting from 0, and a name of 16 bytes.

#include <cstdint>
#include <string>
#include <vector>

#include "diskimage/container.h"
#include "diskimage/disk_error.h"
#include "diskimage/disk_view.h"

namespace tarv::diskimage {

inline constexpr int kPartitionEntries = 16;

struct Pc98Partition {
  int number = 0;              // its entry in the table, 1 to 16
  std::string name;            // trailing blanks and NULs cut
  std::uint8_t systemId = 0;   // the entry's second byte (sid): the system, active in bit 7
  std::uint64_t start = 0;     // the partition's first byte on the disk
  std::uint64_t room = 0;      // bytes from there to the next partition's start or the disk's end
};

// The used entries, in table order: no error, or errors::kBadDisk for a start that lies outside
// the disk's geometry, on the IPL or the table, or on another partition's start.
DiskError readPartitionTable(const DiskView& disk, const DiskGeometry& geometry, std::vector<Pc98Partition>& partitions);

}  // namespace tarv::diskimage
