#pragma once
// The time the tests stamp what they write into a disk image with, where the clock is
// theirs: 2001-03-04 05:06:14, packed as a FAT directory entry holds it (the date's year
// counted from 1980, the time's seconds in steps of two).

#include "diskimage/dos_timestamp.h"

namespace tarv::testing {

inline constexpr diskimage::DosTimestamp kWritten{(21 << 9) | (3 << 5) | 4, (5 << 11) | (6 << 5) | 7};

}  // namespace tarv::testing
