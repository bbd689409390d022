#pragma once
// The time of a file's last write as a directory entry holds it: the date (year since
// 1980, month, day) and the time (hours, minutes, seconds in steps of two) in 16 bits each.

#include <cstdint>

namespace tarv::diskimage {

struct DosTimestamp {
  std::uint16_t date = 0;
  std::uint16_t time = 0;
  friend bool operator==(const DosTimestamp&, const DosTimestamp&) = default;
};

// The timestamp of a local date and time; a year before 1980 is written as 1 January 1980
// 00:00:00, one after 2107 as 31 December 2107 23:59:58, the latest a FAT entry holds.
DosTimestamp dosTimestampOf(int year, int month, int day, int hour, int minute, int second);

}  // namespace tarv::diskimage
